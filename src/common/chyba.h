// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <stdexcept>

// The program's own error: a failed user operation or a failure on the link,
// carrying the text that is shown to the user.
class Chyba : public std::runtime_error {
public:
    explicit Chyba(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    const QString& message() const { return text; }

private:
    QString text;
};

// The text of any failure: a Chyba's own text, or what a library exception
// says, in the system's encoding.
inline QString FailureText(const std::exception& failure) {
    if (const auto* chyba = dynamic_cast<const Chyba*>(&failure))
        return chyba->message();
    return QString::fromLocal8Bit(failure.what());
}
