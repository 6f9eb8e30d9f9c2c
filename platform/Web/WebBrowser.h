#pragma once

#include "platform/System/Engines.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {

class WebEngineView;

// The embedded web browser: Navigate, Refresh, Stop and a status text. The
// web engine costs a few hundred megabytes and several helper processes, so
// the view inside is created only when a page is first navigated to; until
// then the widget is an empty white area. The engine itself lives in a
// library of its own that is loaded at that moment (see Engines.h); when it
// cannot be loaded the area stays white and the status says the page cannot
// be opened. A caller that shows the browser asks `loadEngine` first, and
// tells the user what `engineProblem` says instead of a white page.
//
// The engine has no status-text event of its own; the status text is composed
// from the link under the pointer (its address) and, when the pointer is on
// no link, from the progress of the page load.
class WebBrowser : public QWidget
{
    Q_OBJECT

public:
    // The texts the status is composed of, in the program's language: %1 is
    // the page address, %2 the percentage loaded.
    struct StatusTexts
    {
        QString opening = QStringLiteral("Opening page %1...");
        QString downloading = QStringLiteral("Downloading %1 (%2%)...");
        QString done = QStringLiteral("Done");
        QString failed = QStringLiteral("Cannot open the page");
    };

    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

    // Only http and https addresses are opened; anything else (a local file,
    // a script address) loads a blank page, and false is returned.
    bool Navigate(const QUrl &address);
    void Refresh();
    // Stops loading and whatever the page plays: the page is replaced by a
    // blank one. Nothing happens before the first Navigate.
    void Stop();

    bool hasView() const { return view_ != nullptr; }
    // Loads the engine and makes the page view, once; false when the engine
    // cannot be loaded.
    bool loadEngine() { return view() != nullptr; }
    // Why the engine could not be loaded: the library's file and the
    // loader's words; null until a load has failed.
    const engines::Engine *engineProblem() const
    {
        return engineProblem_ ? &*engineProblem_ : nullptr;
    }
    // Where the engine comes from: the library in the program's "lib"
    // folder unless set (tests act out a missing one).
    using EngineLoader = std::function<engines::Engine()>;
    void setEngineLoader(EngineLoader loader) { loader_ = std::move(loader); }
    QUrl currentAddress() const;
    void setStatusTexts(const StatusTexts &texts) { texts_ = texts; }
    // Sets the variable that lets the engine run without its sandbox when
    // the program runs as root (the engine refuses to start otherwise); it
    // must run before the engine starts and does nothing for other users.
    static void prepareEngine();
    // Makes the OpenGL context that the web engine's pages share with the
    // window, once, on the window thread; the page view needs it, the rest
    // of the program does not, so it is made only before the first view.
    static void shareGraphicsContexts();

Q_SIGNALS:
    void StatusTextChange(const QString &text);
    void loadFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WebEngineView *view();
    void setStatus(const QString &text);

    // The page view; its widget is a child, owned through Qt.
    WebEngineView *view_ = nullptr;
    EngineLoader loader_;
    std::optional<engines::Engine> engineProblem_;
    StatusTexts texts_;
    QString hoveredLink_;
    QString loadStatus_;
    QString statusText_;
};

} // namespace platform
