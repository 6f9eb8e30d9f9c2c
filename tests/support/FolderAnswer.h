#pragma once

#include "foundation/Class_Dialog_File/Dialog_Provider.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace test_support {

// A folder dialog that answers without a person: always the same folder, or
// a cancel when the answer is empty; records the prompts it was shown.
class FolderAnswer : public QtDialogProvider
{
public:
    explicit FolderAnswer(std::optional<QString> answer) : answer_(std::move(answer)) {}
    std::optional<QString> chooseFolder(const FolderDialogRequest &request) override
    {
        prompts << request.prompt;
        return answer_;
    }
    QStringList prompts;

private:
    std::optional<QString> answer_;
};

} // namespace test_support
