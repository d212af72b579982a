#include "core/ProfileFile.h"

#include "core/AppError.h"
#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The section name of a header line "[NAME]" (blanks around the brackets and the name ignored), or no
// value when the line is not a header.
std::optional<QString> headerName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) {
        return std::nullopt;
    }
    const auto close = t.indexOf(QLatin1Char(']'));
    if (close < 0) {
        return std::nullopt;
    }
    return t.mid(1, close - 1).trimmed();
}

// The key of a "KEY=value" line (blanks around the key ignored), or no value for other lines.
std::optional<QString> keyName(const QString& line) {
    const auto eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) {
        return std::nullopt;
    }
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('['))) {
        return std::nullopt;
    }
    return line.left(eq).trimmed();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ProfileFile ProfileFile::load(const QString& path) {
    ProfileFile profile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return profile;
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    profile.lines_ = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty last piece that is no line of the file.
    if (!profile.lines_.isEmpty() && profile.lines_.last().isEmpty()) {
        profile.lines_.removeLast();
    }
    // Every carriage return before the line feed belongs to the line break: a line ending in CR CR LF
    // (an editor that added its own CR) must not keep one in its value, or every save would write it
    // back one shorter and the value would change from start to start.
    for (QString& line : profile.lines_) {
        while (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    return profile;
}

int ProfileFile::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const auto name = headerName(lines_[i]);
        if (name && sameName(*name, section)) {
            return i;
        }
    }
    return -1;
}

int ProfileFile::findKey(int header, const QString& key, int* end) const {
    int found = -1;
    int i = header + 1;
    for (; i < lines_.size(); ++i) {
        if (headerName(lines_[i])) {
            break;
        }
        if (found < 0) {
            const auto name = keyName(lines_[i]);
            if (name && sameName(*name, key)) {
                found = i;
            }
        }
    }
    if (end) {
        *end = i;
    }
    return found;
}

std::optional<QString> ProfileFile::value(const QString& section, const QString& key) const {
    const int header = findSection(section);
    if (header < 0) {
        return std::nullopt;
    }
    const int line = findKey(header, key, nullptr);
    if (line < 0) {
        return std::nullopt;
    }
    return lines_[line].mid(lines_[line].indexOf(QLatin1Char('=')) + 1);
}

bool ProfileFile::setValue(const QString& section, const QString& key, const QString& value) {
    // A NUL is refused too: reading takes one trailing NUL off a value (as the profile functions
    // ended their strings), so a value written with its NULs would lose one at every start.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) || value.contains(QChar(0))) {
        return false;
    }
    const QString entry = key + QLatin1Char('=') + value;
    const int header = findSection(section);
    if (header < 0) {
        lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines_.append(entry);
        return true;
    }
    int end = 0;
    const int line = findKey(header, key, &end);
    if (line >= 0) {
        // The key keeps the spelling the file gave it; only the value changes.
        const QString& old = lines_[line];
        lines_[line] = old.left(old.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
        return true;
    }
    // After the section's last non-blank line, so the blank line that separates sections stays in place.
    int insertAt = end;
    while (insertAt > header + 1 && lines_[insertAt - 1].trimmed().isEmpty()) {
        --insertAt;
    }
    lines_.insert(insertAt, entry);
    return true;
}

void ProfileFile::save(const QString& path) const {
    const QFileInfo info(path);
    if (!info.dir().exists()) {
        throw AppError(ErrorCodes::PathNotFound, ErrorCodes::standardMessage(ErrorCodes::PathNotFound) +
                                                     QStringLiteral(": ") + info.absolutePath());
    }
    QByteArray data;
    for (const QString& line : lines_) {
        data += line.toUtf8();
        data += '\n';
    }
    QString reason;
    if (!SafeFile::write(path, data, &reason)) {
        const QFileInfo target(path);
        const bool denied =
            (target.exists() && !target.isWritable()) || !QFileInfo(info.absolutePath()).isWritable();
        const int number = denied ? ErrorCodes::PermissionDenied : ErrorCodes::DeviceIo;
        throw AppError(number, ErrorCodes::standardMessage(number) + QStringLiteral(": ") + path +
                                   QStringLiteral(" (") + reason + QLatin1Char(')'));
    }
}
