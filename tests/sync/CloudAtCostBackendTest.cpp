// The Cloud at Cost backend against the test site on loopback: login, paged listing, download,
// upload, delete, logout, and the site misbehaving.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/CloudAtCostSite.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "sync/cloudatcost/CloudAtCostBackend.h"

namespace quorvel {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using test::CloudAtCostSite;
using test::CloudAtCostSiteOptions;

// The message expected when a libcurl transfer fails: a missing download, a server gone
// mid-upload, a stopped server or an untrusted certificate.
constexpr const char* kTalkProblem =
    "My Vaultrix is having a problem trying to communicate with the remote Cloud-at-Cost server...\nTry again later.";
// The message expected when the login checks fail, as with a wrong password or a changed members
// page.
constexpr const char* kLoginFailed = "Login failed - likely a problem with account credential";

// A fault name as a test name ("upload-bad-start" -> "upload_bad_start").
std::string Identifier(std::string text) {
  // gtest accepts only letters, digits and underscores in parameter names, so hyphens are
  // replaced.
  std::replace(text.begin(), text.end(), '-', '_');
  return text;
}

// pageSize is the number of rows per listing page, faults names the misbehaviour the site shows,
// and https serves the site over TLS; by default there is no fault and plain HTTP is used.
CloudAtCostSiteOptions Options(int pageSize, const char* faults = "", bool https = false) {
  CloudAtCostSiteOptions o;
  o.pageSize = pageSize;
  o.faults = faults;
  o.https = https;
  return o;
}

// Each test builds its site in dir/site through Start(); session is the state passed to every Cac*
// call, and jobKilled is the cancel flag the backend reads.
class CloudAtCostBackend : public ::testing::Test {
 protected:
  void Start(CloudAtCostSiteOptions options = {}) {
    site = std::make_unique<CloudAtCostSite>(dir.path() / "site", std::move(options));
  }
  // Runs CacFetchListing with the site's URL, the site's user and the given password, both
  // credentials wrapped in SecretString, and returns the backend's code.
  int Fetch(const std::string& password) {
    return CacFetchListing(session, site->url(), SecretString(site->user()), SecretString(password), jobKilled);
  }
  int Fetch() { return Fetch(site->password()); }
  // True when any progress line contains fragment as a substring.
  bool SawProgress(const std::string& fragment) const {
    const auto& p = messages.progress();
    return std::any_of(p.begin(), p.end(), [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
  }
  // The names in the order session.files holds them.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const CloudAtCostFile& f : session.files) names.push_back(f.name);
    return names;
  }

  // dir is declared before site, so site is destroyed before the folder that holds its files is
  // removed.
  test::TempDir dir;
  test::MessageRecorder messages;
  std::unique_ptr<CloudAtCostSite> site;
  CloudAtCostSession session;
  // Tests set this flag to cancel; the backend checks it before connecting and between listing
  // pages.
  std::atomic<bool> jobKilled{false};
};

TEST_F(CloudAtCostBackend, LogsInWithCookiesListsEveryPageAndLogsOut) {
  Start(Options(2));
  // The names mix upper case, a space and a non-PASSWD name, and Names() must return them in the
  // order they were seeded.
  const std::vector<std::string> names = {"PASSWD_0.txt", "PASSWD_1.txt", "PasswdSettings.txt", "PASSWD_2.txt",
                                          "Other File.TXT"};
  std::vector<std::string> codes;
  for (const std::string& n : names) codes.push_back(site->Seed(n, "content of " + n));

  ASSERT_EQ(Fetch(), kCacOk) << messages.Transcript();
  EXPECT_TRUE(messages.messages().empty()) << messages.Transcript();
  EXPECT_THAT(messages.progress(), ElementsAre("logging in ... ", "done! 2 cookies received", "looking for files ... ", "found!"));
  EXPECT_EQ(Names(), names);
  for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(session.files[i].code, codes[i]);  // lower-cased again
  // CacFindFile counts from 1: PasswdSettings.txt is at index 2, so it gives 3. Matching is
  // case-sensitive, and an absent name gives -1.
  EXPECT_EQ(CacFindFile(session, "PasswdSettings.txt"), 3);
  EXPECT_EQ(CacFindFile(session, "passwdsettings.txt"), -1);
  EXPECT_EQ(CacFindFile(session, "PASSWD_9.txt"), -1);

  // Three pages with rows, then the empty fourth ends the listing.
  std::vector<std::string> listings;
  for (const std::string& r : site->Requests())
    if (r.find("uploaded_files.php") != std::string::npos) listings.push_back(r);
  EXPECT_THAT(listings, ElementsAre("POST /user/uploaded_files.php?p=1", "POST /user/uploaded_files.php?p=2",
                                    "POST /user/uploaded_files.php?p=3", "POST /user/uploaded_files.php?p=4"));

  EXPECT_EQ(CacLogout(session), kCacOk);
  EXPECT_EQ(site->Requests().back(), "GET /user/logout.php");
  // Logout releases the connection and clears the stored password.
  EXPECT_EQ(session.connection, nullptr);
  EXPECT_TRUE(session.password.empty());
  // Nothing is left to talk with: a later step fails instead of touching a released handle.
  std::string code;
  EXPECT_EQ(CacUpload(session, "data", "PASSWD_0.txt", code), kCacErrorSetup);
}

TEST_F(CloudAtCostBackend, EmptyStoreListsNothing) {
  Start();
  ASSERT_EQ(Fetch(), kCacOk);
  EXPECT_TRUE(session.files.empty());
  EXPECT_EQ(CacFindFile(session, "PasswdSettings.txt"), -1);
}

TEST_F(CloudAtCostBackend, WrongPasswordFailsTheLoginAndStopsTheSession) {
  Start();
  EXPECT_EQ(Fetch("wrong"), kCacErrorSetup);
  // The progress text ties the failed login to the missing logout button on the returned page.
  EXPECT_TRUE(SawProgress("login failed - cannot find the logout button\nPossible change in page format?\n"));
  EXPECT_TRUE(messages.Saw(kLoginFailed)) << messages.Transcript();
  // The error stays: no later step talks to the site.
  const std::size_t requests = site->Requests().size();
  std::string code;
  EXPECT_EQ(CacUpload(session, "data", "PASSWD_0.txt", code), kCacErrorSetup);
  EXPECT_EQ(CacLogout(session), kCacErrorSetup);
  EXPECT_EQ(site->Requests().size(), requests);
}

TEST_F(CloudAtCostBackend, UploadReturnsTheCodeAndDownloadGivesTheBytesBack) {
  Start();
  ASSERT_EQ(Fetch(), kCacOk);
  // CRLF, a lone LF and the bytes 0x01 and 0xff check that the upload and the download leave the
  // bytes unconverted.
  const std::string data = "line one\r\nline two\n\x01\xff end";
  std::string code;
  ASSERT_EQ(CacUpload(session, data, "PASSWD_0.txt", code), kCacOk) << messages.Transcript();
  // The code the upload returns has exactly kCacFileCodeLength characters, and it is the code the
  // site stored.
  ASSERT_EQ(code.size(), kCacFileCodeLength);
  const std::vector<test::SiteFile> stored = site->Files();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].code, code);
  EXPECT_EQ(stored[0].name, "PASSWD_0.txt");
  EXPECT_EQ(stored[0].content, data);

  // The listing is fetched again so that session.files holds the upload; CacFindFile gives 1 for
  // the first entry, files[0].
  ASSERT_EQ(CacListFiles(session, jobKilled), kCacOk);
  ASSERT_EQ(CacFindFile(session, "PASSWD_0.txt"), 1);
  EXPECT_EQ(session.files[0].code, code);
  const std::string local = (dir.path() / "down.tmp").string();
  ASSERT_EQ(CacDownloadToFile(session, "PASSWD_0.txt", session.files[0].code, local), kCacOk);
  EXPECT_EQ(test::ReadFileBytes(local), data);
  EXPECT_TRUE(SawProgress("PASSWD_0.txt downloaded\n"));
  // The upload form was posted after the listing's form; the listing still works after it.
  ASSERT_EQ(CacListFiles(session, jobKilled), kCacOk);
  EXPECT_THAT(Names(), ElementsAre("PASSWD_0.txt"));
}

TEST_F(CloudAtCostBackend, DeleteRemovesTheFileAndARefusedDeleteIsReported) {
  Start();
  const std::string keep = site->Seed("PASSWD_0.txt", "a");
  const std::string gone = site->Seed("PASSWD_1.txt", "b");
  ASSERT_EQ(Fetch(), kCacOk);
  // Only the deleted code leaves the site; the other seeded file keeps its code.
  EXPECT_EQ(CacDeleteByCode(session, gone), kCacOk) << messages.Transcript();
  EXPECT_TRUE(SawProgress("deleting file. ID = " + gone));
  ASSERT_EQ(site->Files().size(), 1u);
  EXPECT_EQ(site->Files()[0].code, keep);

  EXPECT_EQ(CacDeleteByCode(session, gone), kCacErrorDelete);  // the site answers "n"
  EXPECT_TRUE(SawProgress("failed to delete upload! got invalid response from delete api."));
  EXPECT_TRUE(messages.Saw("Something went wrong while attempting to delete old data on the remote server.\n"));
  EXPECT_EQ(CacDeleteByCode(session, keep), kCacErrorDelete);  // the error stays
  EXPECT_EQ(site->Files().size(), 1u);
}

// One upload fault: the site fault to enable, a progress fragment, and the user message the
// backend must show.
struct BadUpload {
  const char* fault;
  const char* progress;
  const char* message;
};

class CloudAtCostBadUpload : public CloudAtCostBackend, public ::testing::WithParamInterface<BadUpload> {};

TEST_P(CloudAtCostBadUpload, FailsTheUpload) {
  Start(Options(2, GetParam().fault));
  ASSERT_EQ(Fetch(), kCacOk);
  // code starts as "stale" so the test proves that a failed upload clears it.
  std::string code = "stale";
  EXPECT_EQ(CacUpload(session, "data", "PASSWD_0.txt", code), kCacErrorUpload);
  EXPECT_TRUE(code.empty());
  EXPECT_TRUE(SawProgress(GetParam().progress));
  EXPECT_TRUE(messages.Saw(GetParam().message)) << messages.Transcript();
}

// Test names come from the fault names, for example upload_short_answer.
INSTANTIATE_TEST_SUITE_P(
    Answers, CloudAtCostBadUpload,
    ::testing::Values(BadUpload{"upload-short-answer", "upload response length was not 27 bytes long!",
                                "Try re-syncing - if that doesn't work"},
                      BadUpload{"upload-bad-start", "Invalid upload response! something went wrong\n",
                                "It appears that the Cload-at-Cost web page has changed its format"}),
    [](const ::testing::TestParamInfo<BadUpload>& info) { return Identifier(info.param.fault); });

struct BadListing {
  const char* fault;
  std::size_t files;  // rows read with three seeded files and two a page
};

class CloudAtCostBadListing : public CloudAtCostBackend, public ::testing::WithParamInterface<BadListing> {};

// With three files at two a page, listing-garbage and listing-no-heading read no rows and
// listing-ignores-page yields two; Fetch still reports kCacOk in each case.
TEST_P(CloudAtCostBadListing, EndsWithoutHangingOrCrashing) {
  Start(Options(2, GetParam().fault));
  for (const char* n : {"PASSWD_0.txt", "PASSWD_1.txt", "PASSWD_2.txt"}) site->Seed(n, "x");
  EXPECT_EQ(Fetch(), kCacOk);
  EXPECT_EQ(session.files.size(), GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(Pages, CloudAtCostBadListing,
                         ::testing::Values(BadListing{"listing-garbage", 0}, BadListing{"listing-no-heading", 0},
                                           BadListing{"listing-ignores-page", 2}),
                         [](const ::testing::TestParamInfo<BadListing>& info) { return Identifier(info.param.fault); });

TEST_F(CloudAtCostBackend, ChangedMembersPageFailsTheLogin) {
  // With the login-changed fault the members page differs, so the login check fails with
  // kCacErrorSetup.
  Start(Options(2, "login-changed"));
  EXPECT_EQ(Fetch(), kCacErrorSetup);
  EXPECT_TRUE(messages.Saw(kLoginFailed));
}

TEST_F(CloudAtCostBackend, MissingDownloadIsAnErrorNotAFile) {
  Start(Options(2, "download-missing"));
  const std::string code = site->Seed("PASSWD_0.txt", "abc");
  ASSERT_EQ(Fetch(), kCacOk);
  const std::string local = (dir.path() / "down.tmp").string();
  // The local file is made empty first; after the 404 it must still be empty, so no error page is
  // written into it.
  test::WriteFileBytes(local, "");
  EXPECT_EQ(CacDownloadToFile(session, "PASSWD_0.txt", code, local), 22);  // CURLE_HTTP_RETURNED_ERROR
  EXPECT_TRUE(SawProgress("curl_easy_perform failed with error The requested URL returned error: 404"));
  EXPECT_TRUE(messages.Saw(kTalkProblem));
  EXPECT_EQ(test::ReadFileBytes(local), "");
}

TEST_F(CloudAtCostBackend, UnwritableLocalFileFailsTheDownload) {
  Start();
  const std::string code = site->Seed("PASSWD_0.txt", "abc");
  ASSERT_EQ(Fetch(), kCacOk);
  // The target lies in folders that do not exist, so the local file cannot be created and no
  // download is reported.
  EXPECT_EQ(CacDownloadToFile(session, "PASSWD_0.txt", code, (dir.path() / "no" / "such" / "folder").string()),
            kCacErrorLocalFile);
  EXPECT_FALSE(SawProgress("downloaded"));
}

TEST_F(CloudAtCostBackend, ServerGoneMidUploadIsReported) {
  Start(Options(2, "die-on-upload"));
  ASSERT_EQ(Fetch(), kCacOk);
  std::string code;
  // A 200000-byte body gives the die-on-upload site time to quit mid-transfer; any positive
  // libcurl code passes, and no code or stored file may result.
  const int rc = CacUpload(session, std::string(200000, 'x'), "PASSWD_0.txt", code);
  EXPECT_GT(rc, 0) << "a libcurl code";
  EXPECT_TRUE(code.empty());
  EXPECT_TRUE(messages.Saw(kTalkProblem)) << messages.Transcript();
  EXPECT_TRUE(site->WaitForExit(5000));
  EXPECT_TRUE(site->Files().empty());
}

TEST_F(CloudAtCostBackend, StoppedServerFailsTheFetch) {
  Start();
  site->Stop();
  // Nothing listens on the stopped site's port, so libcurl returns 7.
  EXPECT_EQ(Fetch(), 7);  // CURLE_COULDNT_CONNECT
  EXPECT_TRUE(messages.Saw(kTalkProblem));
}

TEST_F(CloudAtCostBackend, UntrustedCertificateIsRefusedBeforeAnythingIsSent) {
  // libcurl does not trust the site's certificate, so the TLS handshake fails with 60 before the
  // site logs any HTTP request.
  Start(Options(2, "", true));
  ASSERT_THAT(site->url(), ::testing::StartsWith("https://127.0.0.1:"));
  EXPECT_EQ(Fetch(), 60);  // CURLE_PEER_FAILED_VERIFICATION
  EXPECT_TRUE(SawProgress("SSL certificate problem")) << messages.Transcript();
  EXPECT_TRUE(messages.Saw(kTalkProblem));
  EXPECT_TRUE(site->Requests().empty());  // not even the login page was asked for
}

TEST_F(CloudAtCostBackend, JobKilledStopsBeforeConnectingAndBetweenPages) {
  // One row a page and two files mean the listing needs pages 1 and 2; a kill set after login must
  // stop it after page 1.
  Start(Options(1));
  site->Seed("PASSWD_0.txt", "a");
  site->Seed("PASSWD_1.txt", "b");
  // Killed before the fetch: only the " job killed " progress line appears, and the site gets no
  // request at all.
  jobKilled = true;
  EXPECT_EQ(Fetch(), kCacJobKilled);
  EXPECT_THAT(messages.progress(), ElementsAre(" job killed "));
  EXPECT_TRUE(site->Requests().empty());

  jobKilled = false;
  // Connecting and logging in as separate calls lets the flag be set after the login and before
  // the listing.
  ASSERT_EQ(CacConnect(session, site->url(), SecretString(site->user()), SecretString(site->password()), jobKilled), kCacOk);
  ASSERT_EQ(CacLogin(session), kCacOk);
  jobKilled = true;
  EXPECT_EQ(CacListFiles(session, jobKilled), kCacJobKilled);
  EXPECT_THAT(site->Requests(), Contains("POST /user/uploaded_files.php?p=1"));
  EXPECT_THAT(site->Requests(), ::testing::Not(Contains("POST /user/uploaded_files.php?p=2")));
}

// location is the input to CacSiteFor, and site is the expected result.
struct SiteCase {
  const char* location;
  const char* site;
};

class CloudAtCostSiteFor : public ::testing::TestWithParam<SiteCase> {};

TEST_P(CloudAtCostSiteFor, UsesOnlySchemeHostAndPortOfAUrl) {
  EXPECT_EQ(CacSiteFor(GetParam().location), GetParam().site) << GetParam().location;
}

INSTANTIATE_TEST_SUITE_P(
    Locations, CloudAtCostSiteFor,
    ::testing::Values(SiteCase{"", kCloudAtCostHost}, SiteCase{kCloudAtCostMembersPage, kCloudAtCostHost},
                      SiteCase{"members page", kCloudAtCostHost}, SiteCase{"ftp://127.0.0.1/x", kCloudAtCostHost},
                      SiteCase{"http://127.0.0.1:8080/user/x.php?y=1", "http://127.0.0.1:8080"},
                      SiteCase{"HTTPS://files.example.org/", "https://files.example.org"},
                      SiteCase{"http://user:pw@[::1]:81/", "http://[::1]:81"}, SiteCase{"http://", ""},
                      SiteCase{"https://bad host/", ""}),
    [](const ::testing::TestParamInfo<SiteCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(CloudAtCostBackend, UnreadableUrlLocationIsReportedNotReplacedByTheService) {
  EXPECT_EQ(CacConnect(session, "https://", SecretString("u"), SecretString("p"), jobKilled), kCacErrorSetup);
  EXPECT_TRUE(messages.Saw("Can't parse remote server https://\n"));
}

}  // namespace
}  // namespace quorvel
