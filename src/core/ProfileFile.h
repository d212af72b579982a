#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A settings file in the profile (INI) format, read and rewritten the way the classic profile functions
// do it: "[SECTION]" headers and "KEY=value" lines, sections and keys matched without regard to case,
// values kept as raw text (no quotes or escapes are interpreted), and every line the program does not
// own (unknown keys, comments, blank lines) written back as it was.
class ProfileFile {
public:
    ProfileFile() = default;

    // Loads the file's lines. A file that does not exist or cannot be read gives an empty profile, as the
    // profile functions answer every key with its default then.
    static ProfileFile load(const QString& path);

    // The raw text after the first '=' of the key's first line in the section (the line's end of line
    // removed, nothing trimmed); no value when the section or the key is absent.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Sets a key: its first line in the section is rewritten (keeping the key's spelling); a missing key is
    // added after the section's last non-blank line; a missing section is appended at the end of the file.
    // A value holding a line break (it would become lines of its own) or a NUL is not stored: the key
    // keeps what it had, and false comes back.
    bool setValue(const QString& section, const QString& key, const QString& value);

    // Writes the whole file as UTF-8 through a temporary file renamed into place, so a failed write never
    // leaves a half-written file. A failure throws AppError (permission denied, path not found, or the
    // device error) and leaves the file on disk as it was.
    void save(const QString& path) const;

    const QStringList& lines() const { return lines_; }

private:
    // Index of the section's header line, or -1.
    int findSection(const QString& section) const;
    // Index of the key's line within the section starting after `header`, or -1; `end` receives the index
    // just after the section's last line.
    int findKey(int header, const QString& key, int* end) const;

    QStringList lines_;
};
