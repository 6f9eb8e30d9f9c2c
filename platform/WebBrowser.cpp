/*
 * A browser widget that makes a QWebEngineView as its child the first time Navigate runs and
 * builds a status text from that view's signals. Refresh, Stop, currentAddress and resizing do
 * nothing until the view exists. The signal handlers share hoveredLink_, loadStatus_ and
 * statusText_: a hovered link wins over load progress, and setStatus emits only when the text
 * changes.
 */
#include "platform/WebBrowser.h"

#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>

#include <unistd.h>

namespace platform {

namespace {

bool isWebAddress(const QUrl &address)
{
    return address.isValid() && (address.scheme() == QLatin1String("http") ||
                                 address.scheme() == QLatin1String("https"));
}

} // namespace

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
}

// The view is a child widget, so QWidget's destructor deletes it along with the browser.
WebBrowser::~WebBrowser() = default;

void WebBrowser::prepareEngine()
{
    // The variable is set only for an effective root user and only when it is empty, so a value
    // the user gave is kept; it must be set before the first view starts the engine.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Makes the view on the first call and returns the same one after that.
QWebEngineView &WebBrowser::view()
{
    if (view_)
        return *view_;
    prepareEngine();
    view_ = new QWebEngineView(this);
    view_->setGeometry(rect());
    view_->show();
    connect(view_->page(), &QWebEnginePage::linkHovered, this, [this](const QString &url) {
        hoveredLink_ = url;
        setStatus(url.isEmpty() ? loadStatus_ : url);
    });
    connect(view_, &QWebEngineView::loadStarted, this, [this] {
        loadStatus_ = texts_.opening.arg(view_->url().toDisplayString());
        if (hoveredLink_.isEmpty())
            setStatus(loadStatus_);
    });
    connect(view_, &QWebEngineView::loadProgress, this, [this](int percent) {
        // 100% is left to loadFinished, which sets "Done" or the failure text.
        if (percent >= 100)
            return;
        loadStatus_ = texts_.downloading.arg(view_->url().toDisplayString()).arg(percent);
        if (hoveredLink_.isEmpty())
            setStatus(loadStatus_);
    });
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        loadStatus_ = ok ? texts_.done : texts_.failed;
        if (hoveredLink_.isEmpty())
            setStatus(loadStatus_);
        Q_EMIT loadFinished(ok);
    });
    return *view_;
}

void WebBrowser::setStatus(const QString &text)
{
    if (text == statusText_)
        return;
    statusText_ = text;
    Q_EMIT StatusTextChange(text);
}

bool WebBrowser::Navigate(const QUrl &address)
{
    if (!isWebAddress(address)) {
        // A rejected address still makes the view and blanks it, so an earlier page does not stay
        // on screen.
        view().setUrl(QUrl(QStringLiteral("about:blank")));
        return false;
    }
    view().setUrl(address);
    return true;
}

void WebBrowser::Refresh()
{
    if (view_)
        view_->reload();
}

void WebBrowser::Stop()
{
    if (!view_)
        return;
    view_->stop();
    // A stopped page keeps playing its video and sound; a blank page ends it.
    view_->setUrl(QUrl(QStringLiteral("about:blank")));
    hoveredLink_.clear();
}

QUrl WebBrowser::currentAddress() const
{
    return view_ ? view_->url() : QUrl();
}

void WebBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (view_)
        view_->setGeometry(rect());
}

} // namespace platform

// The web engine is linked only by the programs that show the club; keeping
// this class's meta-object code in this file means programs that never use
// the browser do not need the engine to link.
