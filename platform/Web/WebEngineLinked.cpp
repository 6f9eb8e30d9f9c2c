// Compiled into the programs that link the web engine library directly
// (tests): this reference keeps the linker from dropping the library as
// unused, so the browser finds the engine in the process.
#include "platform/Web/WebEngineView.h"

extern "C" platform::WebEngineView *quorlen_create_web_view(QWidget *parent,
                                                            platform::WebEngineView::Events events);

[[gnu::used]] static const platform::CreateWebEngineView quorlen_web_engine_linked =
    &quorlen_create_web_view;
