// The application object: start-up guard and program-wide settings.
#include "platform/application.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace quillforge::platform {
namespace {

struct HeldMessage {
  QtMsgType type;
  QString category;
  QString text;
};

std::string program_name = "quillforge";
std::vector<HeldMessage>* held_messages = nullptr;
// Loads the font database on a second thread during the start (see BeginApplicationStart).
struct FontLoader {
  std::promise<void> application_exists;
  bool released = false;
  std::thread thread;
};
FontLoader* font_loader = nullptr;

[[noreturn]] void ExitWithoutDisplay() {
  const char* display = std::getenv("DISPLAY");
  const std::string line = program_name + ": cannot open a display" +
                           (display != nullptr ? std::string(" (DISPLAY=") + display + ")" : "") +
                           "; run it inside a graphical session\n";
  // Only async-signal-safe calls from here: Qt may be half way through its start-up.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

// Qt reports a display it cannot open with a few warnings and then a fatal message, after
// which it aborts. Hold the warnings back and turn the fatal message into our one line.
void StartUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) ExitWithoutDisplay();
  if (held_messages != nullptr) {
    held_messages->push_back({type, QString::fromUtf8(context.category), text});
  }
}

}  // namespace

void BeginApplicationStart(const char* program) {
  if (program != nullptr && *program != '\0') {
    program_name = program;
    const std::size_t slash = program_name.rfind('/');
    if (slash != std::string::npos) program_name.erase(0, slash + 1);
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("QT_QPA_PLATFORM") == nullptr) {
    ExitWithoutDisplay();
  }
  held_messages = new std::vector<HeldMessage>();
  qInstallMessageHandler(StartUpMessageHandler);
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // The first text needs the font database: fontconfig's configuration and font list (XML files
  // and caches), then Qt's database built from them, most of what the first frame waits for
  // beyond a bare window. Nothing else of the start needs them, so they load meanwhile: the
  // configuration at once, Qt's database as soon as the application exists.
  font_loader = new FontLoader;
  font_loader->thread = std::thread([ready = font_loader->application_exists.get_future()] {
    FcInit();
    ready.wait();
    QFontDatabase::families();
  });
}

void WaitForFontDatabase() {
  if (font_loader == nullptr) return;
  if (!font_loader->released) font_loader->application_exists.set_value();
  font_loader->thread.join();
  delete font_loader;
  font_loader = nullptr;
}

void EndApplicationStart() {
  if (font_loader != nullptr && !font_loader->released) {
    font_loader->released = true;
    font_loader->application_exists.set_value();
  }
  qInstallMessageHandler(nullptr);
  if (held_messages == nullptr) return;
  for (const HeldMessage& message : *held_messages) {
    const QByteArray category = message.category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    qt_message_output(message.type, context, message.text);
  }
  delete held_messages;
  held_messages = nullptr;
}

void SetApplicationTitle(const QString& title) {
  // Not the display name: Qt would append that to every window title, dialogs included.
  QCoreApplication::setApplicationName(title);
}

QString ApplicationTitle() {
  return QCoreApplication::applicationName();
}

void SetApplicationIcon(const QString& resource) {
  QGuiApplication::setWindowIcon(QIcon(resource));
}

void SetDesktopEntry(const QString& id) {
  QGuiApplication::setDesktopFileName(id);
}

void LoadQtTranslations() {
  // Lives as long as the program; the application only keeps a pointer.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
}

void Terminate() {
  QCoreApplication::exit(0);
}

}  // namespace quillforge::platform
