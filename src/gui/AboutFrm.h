#pragma once
// "About My Vaultrix": product, version and copyright, today's date, how many secrets there are,
// when the data was saved, where it lives, where it syncs to and the file format.
#include <QDialog>

#include "gui/GuiContext.h"

namespace quorvel {

inline constexpr int kIdcAboutProduct = 1093;
inline constexpr int kIdcAboutCopyright = 1092;
inline constexpr int kIdcAboutToday = 1016;
inline constexpr int kIdcAboutSystems = 1018;
inline constexpr int kIdcAboutSaved = 1017;
inline constexpr int kIdcAboutFolder = 1019;
inline constexpr int kIdcAboutRemote = 1108;
inline constexpr int kIdcAboutFormat = 1020;

// Live secrets the user can see (named, not the hidden remote-settings record).
int VisibleSecretCount(const SecretTable& table);

class AboutFrm final : public QDialog {
  Q_OBJECT

 public:
  AboutFrm(QWidget* parent, const GuiContext& ctx);
};

void RunAboutFrm(QWidget* parent, GuiContext& ctx);

}  // namespace quorvel
