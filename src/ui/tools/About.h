#pragma once
// The about window: the product and its maker on a black panel, a link to the maker's site,
// and a rain of green digits around the panel, twenty times a second.
#include "ui/tools/MatrixRain.h"

#include <QDialog>
#include <QImage>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace ql {

QUrl makerSiteUrl();      // https://www.velbrook.example/
QString makerSiteText();  // www.velbrook.example

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl&)>;

    // openUrl opens the maker's site; empty: the desktop's browser.
    TAboutBox(RandomGenerator& random, UrlOpener openUrl = {}, QWidget* parent = nullptr);
    ~TAboutBox() override;

    QFrame* Panel1() const { return m_panel; }
    QLabel* Label5() const { return m_link; }
    QPushButton* BitBtn1() const { return m_ok; }
    QTimer* tmTimer() const { return m_timer; }
    MatrixRain& rain() { return m_rain; }
    // What the rain has drawn so far, as the window paints it.
    const QImage& rainImage() const { return m_image; }

    void tmTimerTimer();
    void Label5Click();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void StartMatrix();
    void ResetMatrix();
    void setLinkHot(bool hot);

    MatrixRain m_rain;
    UrlOpener m_openUrl;
    QImage m_image;
    bool m_started = false;
    QFrame* m_panel;
    QLabel* m_link;
    QPushButton* m_ok;
    QTimer* m_timer;
};

} // namespace ql
