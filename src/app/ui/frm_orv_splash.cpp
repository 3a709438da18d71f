/*
 * Paints the program's two logos and its icon as vector drawings, and builds the splash window
 * that shows them beside the title, the version and the disclaimer. The constructor does all the
 * work: it creates the widgets, lays them out, fixes the size, centres the window and last calls
 * Form_Load, which writes the texts into labels that must exist by then. The survey disk serves
 * both as the first logo and, at several sizes, as the icon. The drawing functions return a
 * QPixmap, so they need a running QGuiApplication.
 */
#include "app/ui/frm_orv_splash.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/app_path.h"

namespace {
// The size is a double because setPointSize would take whole points only; the product name uses
// 32.25.
QFont Verdana(double points) {
  QFont f(QStringLiteral("Verdana"));
  f.setPointSizeF(points);
  f.setBold(true);
  return f;
}
}  // namespace

QPixmap DrawMarkLogo(int size) {
  // A bronze survey disk seen from above: rim, face, a triangle and its centre point.
  QPixmap pm(size, size);
  // A new pixmap holds undefined pixels; without this fill the corners round the disk would show
  // them.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Positions and pen widths are fractions of the size, so one drawing serves 16 as well as 128
  // pixels. At 96 the rim's ellipse starts at 3.84 and its pen, 3.84 wide, reaches out to 1.92,
  // still inside the pixmap.
  const double s = size;
  p.setPen(QPen(QColor(110, 70, 20), s * 0.04));
  p.setBrush(QColor(205, 150, 60));
  p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
  p.setPen(QPen(QColor(140, 95, 35), s * 0.02));
  p.setBrush(QColor(225, 180, 90));
  p.drawEllipse(QRectF(s * 0.16, s * 0.16, s * 0.68, s * 0.68));
  QPainterPath tri;
  tri.moveTo(s * 0.5, s * 0.26);
  tri.lineTo(s * 0.72, s * 0.66);
  tri.lineTo(s * 0.28, s * 0.66);
  tri.closeSubpath();
  p.setPen(QPen(QColor(90, 55, 15), s * 0.035));
  // The brush of the face is still set here; it is cleared so that the path is drawn as an
  // outline.
  p.setBrush(Qt::NoBrush);
  p.drawPath(tri);
  p.setBrush(QColor(90, 55, 15));
  // The triangle's centroid lies at (0.26 + 0.66 + 0.66) / 3, about 0.527 of the height, hence
  // 0.53.
  p.drawEllipse(QPointF(s * 0.5, s * 0.53), s * 0.035, s * 0.035);
  return pm;
}

QPixmap DrawTowerLogo(int size) {
  // An observing tower over a mark: three legs, cross bracing and a signal on top.
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  p.setPen(QPen(QColor(40, 60, 110), s * 0.035, Qt::SolidLine, Qt::RoundCap));
  QPointF top(s * 0.5, s * 0.16);
  QPointF l(s * 0.18, s * 0.9), r(s * 0.82, s * 0.9), m(s * 0.5, s * 0.9);
  p.drawLine(top, l);
  p.drawLine(top, r);
  p.drawLine(top, m);
  // t is the share of the way down a leg. At 0.4 the brace runs from x 0.372 to 0.628 at height
  // 0.456 of the size.
  for (double t : {0.4, 0.65}) {
    QPointF a = top + (l - top) * t, b = top + (r - top) * t;
    p.drawLine(a, b);
  }
  // The diagonals join the ends of the two braces crosswise, so 0.4 and 0.65 must stay equal to
  // the values in the loop above.
  p.drawLine(top + (l - top) * 0.4, top + (r - top) * 0.65);
  p.drawLine(top + (r - top) * 0.4, top + (l - top) * 0.65);
  p.setBrush(QColor(200, 40, 40));
  // The signal is drawn last, so it covers the point where the legs meet.
  p.setPen(Qt::NoPen);
  p.drawEllipse(top, s * 0.07, s * 0.07);
  return pm;
}

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is painted afresh, which keeps edges sharper than scaling one bitmap down.
  for (int sz : {16, 24, 32, 48, 64, 128}) icon.addPixmap(DrawMarkLogo(sz));
  return icon;
}

QString frmORVSplash::DisclaimerText() {
  // The compiler joins these pieces into one paragraph without line breaks, so each piece but the
  // last must end with its own space.
  return QStringLiteral(
      "This program and its supporting information are furnished by the author and are accepted and used by the "
      "recipient with the understanding that the author makes no warranties, expressed or implied, concerning the "
      "accuracy, completeness, reliability or suitability of this program, of its constituent parts or of any "
      "supporting data.  The author shall be under no liability whatsoever resulting from any use of this "
      "program.  This program should not be relied upon as the sole basis for solving a problem whose incorrect "
      "solution could result in injury to person or property.  This program is the property of the author, and "
      "the recipient agrees not to assert any proprietary rights therein and not to represent this program to "
      "anyone as other than the author's program.  Street Atlas is a registered trademark of Delorme "
      "Corporation; Microsoft Word is a product of Microsoft Inc.  Google Earth is a product of Google "
      "Incorporated; the mention of these products does not constitute an endorsement of them.  This software is "
      "designed to work with Windows95/98/NT/2000/XP/XP Professional.");
}

frmORVSplash::frmORVSplash(QWidget* parent)
    // A splash window: no frame, no title bar, not in the task bar.
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmORVSplash");
  setWindowTitle(QStringLiteral("Kormanet"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  // Base is the background of the text box, Window that of the window itself; both are needed for
  // an even white.
  pal.setColor(QPalette::Base, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  Frame1 = new QFrame(this);
  Frame1->setObjectName("Frame1");
  Frame1->setFrameShape(QFrame::Box);
  Image1 = new QLabel(Frame1);
  Image1->setObjectName("Image1");
  Image1->setPixmap(DrawMarkLogo(96));
  Image2 = new QLabel(Frame1);
  Image2->setObjectName("Image2");
  Image2->setPixmap(DrawTowerLogo(96));
  lblProductName = new QLabel(Frame1);
  lblProductName->setObjectName("lblProductName");
  lblProductName->setFont(Verdana(32.25));
  lblProductName->setAlignment(Qt::AlignCenter);
  lblVersion = new QLabel(Frame1);
  lblVersion->setObjectName("lblVersion");
  lblVersion->setFont(Verdana(12));
  lblVersion->setAlignment(Qt::AlignCenter);
  txtDisclaimer = new QPlainTextEdit(this);
  txtDisclaimer->setObjectName("txtDisclaimer");
  txtDisclaimer->setReadOnly(true);
  txtDisclaimer->setFrameShape(QFrame::NoFrame);
  txtDisclaimer->setFocusPolicy(Qt::NoFocus);

  auto* titles = new QVBoxLayout;
  // Equal stretches above and below keep the two labels in the middle of the logos' height.
  titles->addStretch();
  titles->addWidget(lblProductName);
  titles->addWidget(lblVersion);
  titles->addStretch();
  auto* row = new QHBoxLayout(Frame1);
  row->addWidget(Image1);
  row->addLayout(titles, 1);
  row->addWidget(Image2);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Frame1);
  all->addWidget(txtDisclaimer, 1);
  // The size must be set before the centring below, which subtracts half of it: 280 and 200
  // pixels.
  setFixedSize(560, 400);
  // Without a primary screen the window is left where the system puts it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect g = screen->availableGeometry();
    move(g.center() - QPoint(width() / 2, height() / 2));
  }
  Form_Load();
}

void frmORVSplash::Form_Load() {
  lblVersion->setText("Version " + App::VersionText());
  lblProductName->setText(QStringLiteral("Kormanet"));
  txtDisclaimer->setPlainText(DisclaimerText());
}
