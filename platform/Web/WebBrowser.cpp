#include "platform/Web/WebBrowser.h"

#include "platform/System/Engines.h"
#include "platform/Web/WebEngineView.h"

#include <QCoreApplication>
#include <QOpenGLContext>

#include <unistd.h>

// Qt's own modules (the web engine among them) set the context that every
// OpenGL context of the program shares through this function of Qt GUI,
// which no public header declares.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace platform {

namespace {

bool isWebAddress(const QUrl &address)
{
    return address.isValid() && (address.scheme() == QLatin1String("http") ||
                                 address.scheme() == QLatin1String("https"));
}

// Ends the context shared with the web engine with the application, as Qt
// ends the one it makes itself.
void endSharedContext()
{
    QOpenGLContext *const shared = QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
    delete shared;
}

} // namespace

void WebBrowser::shareGraphicsContexts()
{
    // Already there: made by the application (the attribute set before it
    // was created), or by the web engine linked into a test program.
    if (QOpenGLContext::globalShareContext())
        return;
    // What the application makes at its start when Qt::AA_ShareOpenGLContexts
    // is set, made here instead: on X that loads the system's OpenGL driver
    // (tens of megabytes, a good part of a start), which only the web
    // engine's page view uses. The engine hands its pages to the window
    // through textures of this context's group; without it the engine turns
    // its graphics processor off, and says so. Windows compose their OpenGL
    // children with contexts that share with this one whether the attribute
    // is set or not; set this late, the attribute would only earn a warning.
    auto *shared = new QOpenGLContext;
    shared->setFormat(QSurfaceFormat::defaultFormat());
    shared->create();
    qt_gl_set_global_share_context(shared);
    qAddPostRoutine(endSharedContext);
}

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
}

WebBrowser::~WebBrowser()
{
    // The page view goes first, so that none of its last signals reaches a
    // browser that is half gone.
    if (view_)
        delete view_->widget();
}

void WebBrowser::prepareEngine()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

WebEngineView *WebBrowser::view()
{
    if (view_ || engineProblem_)
        return view_;
    prepareEngine();
    // Before the engine's library is loaded: Qt's web engine checks for a
    // shared context as it is loaded.
    shareGraphicsContexts();
    const engines::Engine found =
        loader_ ? loader_() : engines::resolve(engines::kWebLibrary, engines::kWebEntry);
    if (!found) {
        engineProblem_ = found;
        qWarning("The web engine cannot be loaded: %s %s", qPrintable(found.file),
                 qPrintable(found.reason));
        loadStatus_ = texts_.failed;
        setStatus(loadStatus_);
        return nullptr;
    }
    const auto create = reinterpret_cast<CreateWebEngineView>(found.entry);
    WebEngineView::Events events;
    events.linkHovered = [this](const QString &url) {
        hoveredLink_ = url;
        setStatus(url.isEmpty() ? loadStatus_ : url);
    };
    events.loadStarted = [this] {
        loadStatus_ = texts_.opening.arg(view_->url().toDisplayString());
        if (hoveredLink_.isEmpty())
            setStatus(loadStatus_);
    };
    events.loadProgress = [this](int percent) {
        if (percent >= 100)
            return;
        loadStatus_ = texts_.downloading.arg(view_->url().toDisplayString()).arg(percent);
        if (hoveredLink_.isEmpty())
            setStatus(loadStatus_);
    };
    events.loadFinished = [this](bool ok) {
        loadStatus_ = ok ? texts_.done : texts_.failed;
        if (hoveredLink_.isEmpty())
            setStatus(loadStatus_);
        Q_EMIT loadFinished(ok);
    };
    view_ = create(this, std::move(events));
    view_->widget()->setGeometry(rect());
    view_->widget()->show();
    return view_;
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
    WebEngineView *page = view();
    if (!isWebAddress(address)) {
        if (page)
            page->setUrl(QUrl(QStringLiteral("about:blank")));
        return false;
    }
    if (!page) {
        Q_EMIT loadFinished(false);
        return false;
    }
    page->setUrl(address);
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
        view_->widget()->setGeometry(rect());
}

} // namespace platform
