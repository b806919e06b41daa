#include "ui/tools/About.h"
#include "platform/DesktopUrl.h"
#include "ui/window/AppForm.h"
#include "ui/window/AppIcon.h"
#include "ui/tools/StatisticsPages.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace ql {

QUrl makerSiteUrl() { return QUrl(QStringLiteral("https://www.velbrook.example/")); }
QString makerSiteText() { return QStringLiteral("www.velbrook.example"); }

namespace {

const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);
const int kLabelGap = 4; // pixels between "Web Site:" and the link

// The rain drawn into the window's image: opaque cells, 12-pixel characters.
class ImageCanvas : public MatrixCanvas {
public:
    explicit ImageCanvas(QImage& image) : m_painter(&image)
    {
        QFont f(QStringLiteral("Monospace"));
        f.setStyleHint(QFont::TypeWriter);
        f.setPixelSize(MatrixRain::charHeight);
        m_painter.setFont(f);
    }
    void fillBlack(int x, int y, int width, int height) override
    {
        m_painter.fillRect(x, y, width, height, Qt::black);
    }
    void drawChar(int x, int y, QChar c, const QColor& colour) override
    {
        const QRect cell(x, y, MatrixRain::charWidth, MatrixRain::charHeight);
        m_painter.fillRect(cell, Qt::black);
        m_painter.setPen(colour);
        m_painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, QString(c));
    }

private:
    QPainter m_painter;
};

QLabel* label(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

} // namespace

TAboutBox::TAboutBox(RandomGenerator& random, UrlOpener openUrl, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_rain(random),
      m_openUrl(std::move(openUrl))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Quillory"));
    setModal(true);
    setFont(tahomaPixelFont(11));
    setFixedSize(337, 224);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    setAutoFillBackground(false); // paintEvent paints the black and the rain

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setGeometry(48, 40, 241, 145);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setAutoFillBackground(true);
    m_panel->setPalette(black);

    auto* bevel = new QFrame(m_panel);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setGeometry(10, 10, 34, 34);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* image = new QLabel(m_panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(11, 11, 32, 32);
    image->setPixmap(applicationIcon().pixmap(32, 32));

    QLabel* maker = label(m_panel, QStringLiteral("Velbrook"), 55, 8);
    QLabel* product = label(m_panel, QStringLiteral("Quillory"), 55, 24);
    QLabel* site = label(m_panel, QStringLiteral("Web Site:"), 55, 64);
    maker->setObjectName(QStringLiteral("Label1"));
    product->setObjectName(QStringLiteral("Label2"));
    site->setObjectName(QStringLiteral("Label4"));

    m_link = new QLabel(makerSiteText(), m_panel);
    m_link->setObjectName(QStringLiteral("Label5"));
    QFont linkFont(QStringLiteral("MS Sans Serif"));
    linkFont.setStyleHint(QFont::SansSerif);
    linkFont.setPixelSize(11);
    m_link->setFont(linkFont);
    // 110 x 13 at x 108 by design; wider, and further right, when the fonts that stand in for
    // the design's are wider, so that "Web Site:" never runs into the link. A stand-in too
    // wide for the rest of the panel is made a pixel smaller at a time (down to 9) until the
    // link ends clear of the panel's frame.
    const int linkX = std::max(108, site->geometry().right() + 1 + kLabelGap);
    const int room = m_panel->contentsRect().right() + 1 - kLabelGap - linkX;
    while (linkFont.pixelSize() > 9 && m_link->sizeHint().width() > room) {
        linkFont.setPixelSize(linkFont.pixelSize() - 1);
        m_link->setFont(linkFont);
    }
    m_link->setGeometry(linkX, 64, std::max(110, m_link->sizeHint().width()), std::max(13, m_link->sizeHint().height()));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setToolTip(makerSiteUrl().toString());
    setLinkHot(false);

    m_ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), m_panel);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setGeometry(55, 96, 130, 25);
    m_ok->setDefault(true);
    QPalette button = m_ok->palette();
    button.setColor(QPalette::ButtonText, Qt::black);
    m_ok->setPalette(button);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // Moving over anything but the link makes it plain again.
    for (QWidget* w : std::initializer_list<QWidget*>{this, m_panel, image, maker, product, site, m_ok, m_link}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmTimer"));
    connect(m_timer, &QTimer::timeout, this, &TAboutBox::tmTimerTimer);

    centreOnScreen(this, size());
    m_rain.matrixChars = QStringLiteral("010");
    StartMatrix();
    m_ok->setFocus();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::StartMatrix()
{
    // The window's outer size: the frame is not known before the window is shown, so the
    // tool-window frame of the design (4 pixels a side, a 21-pixel caption) is added.
    const QSize frame = frameGeometry().size();
    const QSize outer = frame.width() > width() ? frame : size() + QSize(8, 25);
    m_image = QImage(size(), QImage::Format_RGB32);
    m_image.fill(Qt::black);
    m_rain.StartMatrix(outer.width(), outer.height());
    m_started = true;
    m_timer->setInterval(50);
    m_timer->start();
}

void TAboutBox::ResetMatrix()
{
    m_image = QImage(size(), QImage::Format_RGB32);
    m_image.fill(Qt::black);
    m_rain.ResetMatrix();
    update();
}

void TAboutBox::tmTimerTimer()
{
    {
        ImageCanvas canvas(m_image);
        m_rain.MatrixTick(canvas);
    }
    update();
}

void TAboutBox::Label5Click()
{
    // Any failure is ignored: the link is a courtesy.
    if (m_openUrl)
        m_openUrl(makerSiteUrl());
    else
        openWithDesktop(makerSiteUrl());
}

void TAboutBox::setLinkHot(bool hot)
{
    QPalette p = m_link->palette();
    p.setColor(QPalette::WindowText, hot ? kRed : kLime);
    m_link->setPalette(p);
    QFont f = m_link->font();
    f.setUnderline(hot);
    m_link->setFont(f);
}

void TAboutBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void TAboutBox::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (m_started)
        ResetMatrix();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseMove) {
        setLinkHot(watched == m_link);
        // The label does not take the move itself: it would reach the panel and cool the link.
        return watched == m_link;
    }
    if (watched == m_link && e->type() == QEvent::MouseButtonRelease
             && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        Label5Click();
    return QDialog::eventFilter(watched, e);
}
} // namespace ql
