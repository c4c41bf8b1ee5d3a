/*
 * Finds help pages in the folder of the index page and opens them through a hook or the desktop's
 * URL handler.
 */
#include "gui/HelpViewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quorvel {

std::string HelpTopicPath(const GuiContext& ctx, const char* topic) {
  if (!ctx.helpAvailable || ctx.helpPath.empty()) return {};
  // The index path is returned as configured, without checking that the file exists.
  if (topic == nullptr) return ctx.helpPath;
  const QFileInfo index(QString::fromStdString(ctx.helpPath));
  // The topic is resolved against the index page's folder.
  const QFileInfo page(index.dir(), QString::fromUtf8(topic));
  if (!page.isFile()) return {};
  return page.absoluteFilePath().toStdString();
}

bool ShowHelpTopic(const GuiContext& ctx, const char* topic) {
  const std::string path = HelpTopicPath(ctx, topic);
  if (path.empty()) return false;
  // A set openPage hook replaces the desktop handler entirely, and its answer is the result.
  if (ctx.hooks.openPage) return ctx.hooks.openPage(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace quorvel
