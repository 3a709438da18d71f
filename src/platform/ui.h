#pragma once
// Every message box, input box, file, colour and printer dialog and every modal
// window of the program goes through Ui. The program installs nothing: the real
// Qt dialogs are used. Tests install a Responder (tests/support/gui) that records
// each prompt and answers it from a script, failing on a prompt it did not expect.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

class QAction;
class QDialog;
class QMenu;
class QMessageBox;
class QPoint;
class QPrinter;
class QWidget;

namespace Ui {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

// The program's title, used where a message box names no operation.
inline const QString kTitle = QStringLiteral("Kormanet");

// A colour in the Windows form (red + 256*green + 65536*blue) as a QColor, and back.
QColor WinColor(int colour);
int WinColorValue(const QColor& colour);

// The text of a core's error message (std::string) for a message box. A core's
// texts are bytes: paths in the file system's encoding (UTF-8 here) and
// datasheet text in Windows-1252, often in one message. Bytes that form valid
// UTF-8 are read as the file system's encoding (plain ASCII reads the same
// either way); any other text is Windows-1252, whose bytes are never invalid.
QString CoreText(std::string_view text);

// A message box; returns the button pressed (Esc or the close box gives Cancel,
// or No for Yes/No boxes). defaultButton (1-based, in the order the buttons are
// named) is the button that Enter presses.
Answer MsgBox(const QString& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const QString& title = kTitle, int defaultButton = 1);

// How MsgBox shapes its box: a dialog without minimise and maximise buttons, at
// least TitleWidth(title) wide so that its whole title shows.
void ShapeMessageBox(QMessageBox& box);
int TitleWidth(const QString& title);

// An input box: returns the text entered, or the empty text when cancelled.
QString InputBox(const QString& prompt, const QString& title = kTitle, const QString& defaultText = {});

// File dialogs: return the chosen path, or the empty text when cancelled.
// filter uses Qt's form, e.g. "Dat Files (*.dat);;All Files (*)".
QString GetOpenFileName(const QString& title, const QString& dir, const QString& filter);
QStringList GetOpenFileNames(const QString& title, const QString& dir, const QString& filter);
// confirmOverwrite: ask before an existing file is chosen.
QString GetSaveFileName(const QString& title, const QString& dir, const QString& filter,
                        bool confirmOverwrite = true);

// Colour dialog; colour in the Windows form red + 256*green + 65536*blue.
// Returns false when cancelled (colour unchanged).
bool ChooseColor(const QString& title, int& colour);

// Printer dialog (title "Select Printer" by default); false when cancelled.
bool ChoosePrinter(QPrinter& printer, const QString& title = QStringLiteral("Select Printer"));

// Font dialog: family and size in points in and out; false when cancelled
// (both unchanged).
bool ChooseFont(QString& family, double& points, const QString& title = QStringLiteral("Font"));

// A popup menu at a position on the screen; returns the item chosen (its
// triggered signal has run), or nullptr when the menu was dismissed.
QAction* PopupMenu(QMenu* menu, const QPoint& globalPos);

// The system's beep.
void Beep();

// Shows a window of the program modally and returns when it is hidden or closed.
// With a responder installed, the responder drives the window instead of the user.
void ShowModal(QWidget* window);

// What a prompt was, as recorded for tests.
enum class Kind { MsgBox, InputBox, OpenFile, OpenFiles, SaveFile, Color, Printer, Modal, Font, Popup, Beep };
struct Prompt {
  Kind kind = Kind::MsgBox;
  QString title;
  QString text;      // message or prompt text; for files the start folder
  Icon icon = Icon::None;
  Buttons buttons = Buttons::OK;
  int defaultButton = 1;  // message boxes: the button Enter presses (1-based)
  QString filter;    // file dialogs
  QString defaultText;  // input boxes: the answer proposed
  QWidget* window = nullptr;  // Modal: the window shown; Popup: the menu
  QPrinter* printer = nullptr;  // Printer: the printer to set up
};

// The answer a responder gives to one prompt.
struct Reply {
  Answer answer = Answer::OK;
  QString text;          // input box text, chosen file path, popup item's objectName
  QStringList files;     // several chosen files
  int colour = 0;        // chosen colour
  QString fontName = {};  // chosen font
  double fontPoints = 0;
};

class Responder {
 public:
  virtual ~Responder() = default;
  // Answers one prompt. For Kind::Modal the responder works the window itself
  // (fills controls, clicks buttons) and returns once it is done.
  virtual Reply Answer(const Prompt& prompt) = 0;
};

// Installs a responder (nullptr: back to the real dialogs). Not owned.
void SetResponder(Responder* responder);
Responder* CurrentResponder();

}  // namespace Ui
