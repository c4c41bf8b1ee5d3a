// Every dialog: Tab walks its controls in reading order, and every label names a control.
#include <QLabel>

#include "DialogDriver.h"
#include "GuiFixture.h"
#include "gui/AddSystemFrm.h"
#include "gui/AuxPairsFrm.h"
#include "gui/ChangeSysFrm.h"
#include "gui/DisplayDialog.h"
#include "gui/EditFrm.h"
#include "gui/GeneratePwFrm.h"
#include "gui/ManageFileOptionFrm.h"
#include "gui/ManageGlobalOptionFrm.h"
#include "gui/OptionsFrm.h"
#include "gui/RemoteSettingsFrm.h"
#include "gui/SyncConnectionFrm.h"

namespace quorvel::test {
namespace {

class TabOrderTest : public GuiTest {
 protected:
  // Shows the dialog, reports any controls that Tab reaches out of reading order along with the
  // full walk, then closes it with reject.
  void Check(QDialog& dialog) {
    ShowAndWait(dialog);
    const TabWalk walk = WalkTabOrder(dialog);
    EXPECT_TRUE(walk.outOfOrder.isEmpty())
        << dialog.windowTitle().toStdString() << ": " << walk.outOfOrder.toStdString() << "\n"
        << walk.names.join(' ').toStdString();
    // A label with an accelerator leads to the control it names.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      // "&&" shows a literal ampersand, so any label containing it is skipped, even if it also has
      // a single accelerator.
      if (label->text().contains('&') && !label->text().contains("&&")) {
        EXPECT_NE(label->buddy(), nullptr) << dialog.windowTitle().toStdString() << ": " << label->text().toStdString();
      }
    }
    dialog.reject();
  }
};

TEST_F(TabOrderTest, SecretDialogs) {
  // The record gets four aux values so the dialogs opened on r have pairs to show.
  const std::int32_t r = Put(state.table, RecordSpec{.name = "mail", .aux = {"a", "b", "c", "d"}});
  AddSystemFrm add(state.ctx);
  Check(add);
  ChangeSysFrm change(state.ctx, r);
  Check(change);
  DisplayDialog display(state.ctx, r);
  Check(display);
  EditFrm edit(state.ctx);
  Check(edit);
  AuxPairsFrm pairs("mail", 2);
  Check(pairs);
  GeneratePwFrm generate(state.ctx, GeneratorOptions{});
  Check(generate);
}

TEST_F(TabOrderTest, OptionDialogs) {
  state.remote.type = kRemoteSftp;
  OptionsFrm options(state.ctx);
  Check(options);
  ManageGlobalOptionFrm global(state.ctx);
  Check(global);
  ManageFileOptionFrm file(state.ctx);
  Check(file);
  RemoteSettingsFrm remote(state.ctx);
  Check(remote);
}

}  // namespace
}  // namespace quorvel::test
