#pragma once

#include "foundation/Class_Ini.h"

#include <QStringList>

// Catches the INI document's error boxes for the duration of a test.
class MessageCapture
{
public:
    MessageCapture()
    {
        Class_Ini::setMessageHook([this](const QString &title, const QString &text) {
            shown.append(title + "|" + text);
        });
    }
    ~MessageCapture() { Class_Ini::setMessageHook({}); }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QStringList shown;
};
