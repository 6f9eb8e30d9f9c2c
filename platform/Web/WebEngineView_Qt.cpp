// The web engine library: the browser's page view on Qt's web engine. Built
// as a library of its own that the program loads on first use.
#include "platform/Web/WebEngineView.h"

#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>

namespace {

class EngineView final : public QWebEngineView, public platform::WebEngineView
{
public:
    EngineView(QWidget *parent, Events events) : QWebEngineView(parent), events_(std::move(events))
    {
        connect(page(), &QWebEnginePage::linkHovered, this, [this](const QString &url) {
            if (events_.linkHovered)
                events_.linkHovered(url);
        });
        connect(this, &QWebEngineView::loadStarted, this, [this] {
            if (events_.loadStarted)
                events_.loadStarted();
        });
        connect(this, &QWebEngineView::loadProgress, this, [this](int percent) {
            if (events_.loadProgress)
                events_.loadProgress(percent);
        });
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (events_.loadFinished)
                events_.loadFinished(ok);
        });
    }

    QWidget *widget() override { return this; }
    void setUrl(const QUrl &address) override { QWebEngineView::setUrl(address); }
    QUrl url() const override { return QWebEngineView::url(); }
    void reload() override { QWebEngineView::reload(); }
    void stop() override { QWebEngineView::stop(); }

private:
    Events events_;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::WebEngineView *
quorlen_create_web_view(QWidget *parent, platform::WebEngineView::Events events)
{
    return new EngineView(parent, std::move(events));
}
