#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace platform {

// The page view of the embedded browser, made by the web engine library
// (see Engines.h) so that the program needs the engine only once a page is
// shown. The view's widget is a child of the parent it was made for, which
// owns it.
class WebEngineView
{
public:
    struct Events
    {
        std::function<void(const QString &url)> linkHovered;
        std::function<void()> loadStarted;
        std::function<void(int percent)> loadProgress;
        std::function<void(bool ok)> loadFinished;
    };

    virtual ~WebEngineView() = default;
    virtual QWidget *widget() = 0;
    virtual void setUrl(const QUrl &address) = 0;
    virtual QUrl url() const = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
};

// The library's entry point: a new view as a child of `parent`.
using CreateWebEngineView = WebEngineView *(*)(QWidget *parent, WebEngineView::Events events);

} // namespace platform
