#pragma once
// What a text command returns: the new document (or nothing, when the document is to be
// left alone), a message for ShowMessage, and whether the command refused to run.
#include <QString>
#include <optional>

namespace ql {

struct CommandResult {
    std::optional<QString> text; // the new document; empty = do not touch the document
    QString message;             // shown after the write; empty = no message
    bool refused = false;        // the command stopped before doing anything

    static CommandResult replaced(QString t, QString msg = {}) { return {std::move(t), std::move(msg), false}; }
    static CommandResult unchanged(QString msg = {}) { return {std::nullopt, std::move(msg), false}; }
    static CommandResult refusal(QString msg) { return {std::nullopt, std::move(msg), true}; }
};

} // namespace ql
