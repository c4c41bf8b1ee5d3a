/*
 * Runs a Python script as a child process that serves a small file site from a root directory,
 * over plain HTTP or, with a self-signed certificate, HTTPS. The script picks a port, which it
 * writes to a file that Launch polls to build url_. The site's files are kept as content under
 * files/ with an index.txt of "code name" lines, so tests can seed files and inspect them
 * directly. Stop and Start restart the child, trying to keep the same port.
 */
#include "support/CloudAtCostSite.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/TempDir.h"

namespace quorvel::test {

namespace {

// The script lives beside the test data, under the sync tests.
const std::filesystem::path kScript = std::filesystem::path(QUORVEL_TEST_DATA_DIR) / ".." / "sync" / "cac_site" / "cac_site.py";

void MakeSelfSignedCertificate(const std::filesystem::path& root) {
  const std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                          "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                          (root / "key.pem").string() + "' -out '" + (root / "cert.pem").string() +
                          "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("openssl could not make a test certificate");
}

std::string RandomCode() {
  // Seeded once per process, so codes differ across sites and calls.
  static std::mt19937 rng(std::random_device{}());
  const char* chars = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string code;
  // 25 characters from the 36 lowercase letters and digits.
  for (int i = 0; i < 25; ++i) code += chars[rng() % 36];
  return code;
}

}  // namespace

CloudAtCostSite::CloudAtCostSite(std::filesystem::path root, CloudAtCostSiteOptions options)
    : root_(std::move(root)), options_(std::move(options)) {
  std::filesystem::create_directories(root_ / "files");
  // The certificate must exist before the script is started with it.
  if (options_.https) MakeSelfSignedCertificate(root_);
  // Port 0 lets the script choose a free port.
  Launch(0);
}

CloudAtCostSite::~CloudAtCostSite() { Stop(); }

void CloudAtCostSite::Launch(int port) {
  const std::filesystem::path portFile = root_ / "port";
  // Removing the old port file ensures a number is read only after this child writes it.
  std::filesystem::remove(portFile);
  std::vector<std::string> args = {"python3",     kScript.string(), "--root", root_.string(), "--port-file",
                                   portFile.string(), "--port", std::to_string(port), "--user", options_.user,
                                   "--password", options_.password, "--page-size",
                                   std::to_string(options_.pageSize)};
  if (!options_.faults.empty()) args.insert(args.end(), {"--fault", options_.faults});
  if (options_.https) {
    args.insert(args.end(), {"--cert", (root_ / "cert.pem").string(), "--key", (root_ / "key.pem").string()});
  }
  std::vector<char*> argv;
  // argv points into args, which stays alive until execvp has run.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    execvp(argv[0], argv.data());
    // Runs only if execvp fails. _exit leaves the child without running the parent's destructors
    // or exit handlers.
    _exit(127);
  }
  for (int i = 0; i < 200; ++i) {  // up to 10 s for the interpreter to start
    std::ifstream in(portFile);
    // The file may be missing or not yet written, in which case reading fails and the loop polls
    // again.
    if (in >> port_) {
      url_ = std::string(options_.https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
      return;
    }
    // A child that has already exited will never write the port, so polling stops early.
    if (!Running()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Stop();
  throw std::runtime_error("the Cloud at Cost test site did not start (python3 missing?)");
}

// Reaps the child without blocking. Setting pid_ to -1 once it has exited stops later calls from
// waiting on a pid the system may reuse.
bool CloudAtCostSite::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

bool CloudAtCostSite::WaitForExit(int ms) {
  // Polls every 20 ms until the child exits or ms is used up.
  for (int waited = 0; Running() && waited < ms; waited += 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return !Running();
}

void CloudAtCostSite::Stop() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // Up to 40 checks 50 ms apart, about 2 s, for SIGTERM to take effect before SIGKILL.
  for (int i = 0; i < 40; ++i) {
    if (!Running()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  // Blocks until the killed child is reaped.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void CloudAtCostSite::Start() {
  if (Running()) return;
  try {
    // Reuses the old port so that url_ stays the same for the client under test.
    Launch(port_);
  } catch (const std::runtime_error&) {
    Launch(0);  // the old port was taken meanwhile
  }
}

std::vector<SiteFile> CloudAtCostSite::Files() const {
  std::vector<SiteFile> files;
  std::ifstream index(root_ / "index.txt");
  std::string line;
  while (std::getline(index, line)) {
    const std::size_t blank = line.find(' ');
    // Lines without a blank are skipped. The name is everything after the first blank, so it may
    // contain blanks.
    if (blank == std::string::npos) continue;
    SiteFile f{line.substr(0, blank), line.substr(blank + 1), {}};
    f.content = ReadFileBytes(root_ / "files" / f.code);
    files.push_back(std::move(f));
  }
  return files;
}

std::string CloudAtCostSite::Seed(const std::string& name, const std::string& content) {
  const std::string code = RandomCode();
  WriteFileBytes(root_ / "files" / code, content);
  // Appends, so earlier seeds and the site's own entries are kept.
  std::ofstream(root_ / "index.txt", std::ios::app) << code << ' ' << name << '\n';
  return code;
}

std::vector<std::string> CloudAtCostSite::Requests() const {
  std::vector<std::string> lines;
  // A missing log file gives an empty list.
  std::ifstream log(root_ / "requests.log");
  std::string line;
  while (std::getline(log, line)) lines.push_back(line);
  return lines;
}

}  // namespace quorvel::test
