// The input and debug logs (-y, -z) never hold a secret value typed into a screen: passwords,
// auxiliary values and the remote password are masked like master passwords, and so are the
// current values that the change prompts show.
#include "textui/TextUiFixture.h"

namespace quorvel::test {
namespace {

class LogMaskingTest : public TextUiTest {
 protected:
  // Runs `screen` on `script` with both logs at full verbosity; the two logs joined.
  template <class Fn>
  std::string Logged(const std::string& script, std::deque<bool> answers, Fn&& screen) {
    recorder.reset();
    recorder = std::make_unique<MessageRecorder>(std::move(answers));
    WriteFileBytes(dir.path() / "script.txt", script);
    EXPECT_EQ(tutio(st, Path("script.txt").c_str(), "", Path("input.log").c_str(), Path("debug.log").c_str(), 2),
              kTutOk);
    screen(*ctx);
    tutClose(st);
    return ReadFileBytes(Path("input.log")) + ReadFileBytes(Path("debug.log"));
  }
};

TEST_F(LogMaskingTest, SecretValuesNeverReachTheLogs) {
  Put(table, {.name = "alpha", .password = "0ld-pw-x", .aux = {"label", "0ld-aux-x"}});
  remote.password = "0ld-rem-x";
  struct Case {
    const char* what;
    std::string script;
    std::deque<bool> answers;
    std::function<int(TextUiContext&)> screen;
  } cases[] = {
      {"add", "name-shown\n\nacct-shown\nadd-pw-x\n", {true}, AddSecretTX},
      // index 1, sure; line 6 typed; line 10 (auxiliary value 1) typed; leave
      {"change", "1\n6\n1\nchg-pw-x\n10\n1\naux-val-x\n0\n", {false, true}, ChangeSysFrmTX},
      {"remote settings", "4\nrem-pw-x\n5\n", {}, RemoteSettingsTX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string logs = Logged(c.script, c.answers, c.screen);
    EXPECT_EQ(logs.find("-x"), std::string::npos) << logs;
    EXPECT_NE(logs.find("******"), std::string::npos) << logs;
  }
  const std::int32_t r = FindRecordByName(table, "alpha");
  ASSERT_GT(r, 0);
  EXPECT_EQ(Text(table.SysPW[r]), "chg-pw-x");
  EXPECT_EQ(table.ExData[r]->entries[2].value.view(), "aux-val-x");
  EXPECT_EQ(remote.password.view(), "rem-pw-x");
  // What is not secret stays readable, so that the logs still serve.
  EXPECT_NE(Logged("other\n\nacct-shown\n\n", {true}, AddSecretTX).find("acct-shown"), std::string::npos);
}

}  // namespace
}  // namespace quorvel::test
