/*
 * Turns RTF bytes into a Document in one pass and answers the text queries tests make on it. The
 * parser keeps a stack of group states: an opening brace copies the current formatting and
 * destination, a closing brace drops the copy. Body text gathers in a pending paragraph, which the
 * paragraph, section and page words move to the body and the cell word moves to the pending row.
 * Header and footer text gathers in a buffer of its own until its group closes. Unbalanced braces
 * and an unreadable file throw std::runtime_error.
 */
#include "support/RtfReader.h"

#include <QFile>
#include <cctype>
#include <stdexcept>

namespace rtfreader {

QString Paragraph::text() const {
    QString t;
    for (const Run& r : runs) {
        t += r.text;
    }
    return t;
}

// Blank runs don't count either way: a bold "Total" followed by a plain space is bold, but a
// paragraph with no visible text is not.
bool Paragraph::bold() const {
    bool any = false;
    for (const Run& r : runs) {
        if (!r.text.trimmed().isEmpty()) {
            if (!r.bold) {
                return false;
            }
            any = true;
        }
    }
    return any;
}

QStringList Table::rowTexts(int row) const {
    QStringList texts;
    // A row past the end throws std::out_of_range; so does a negative one, which the cast turns
    // into a huge index.
    for (const Cell& c : rows.at(static_cast<size_t>(row))) {
        texts.append(c.text);
    }
    return texts;
}

QString Document::bodyText() const {
    QStringList lines;
    for (const Paragraph& p : paragraphs) {
        lines.append(p.text());
    }
    return lines.join(QLatin1Char('\n'));
}

// The pointers lead into this document's own paragraphs, so they are valid only while it lives and
// that vector is unchanged. An empty text matches every paragraph.
std::vector<const Paragraph*> Document::find(const QString& text) const {
    std::vector<const Paragraph*> found;
    for (const Paragraph& p : paragraphs) {
        if (p.text().contains(text)) {
            found.push_back(&p);
        }
    }
    return found;
}

namespace {

struct CharState {
    bool bold = false;
    double size = 12;
    int colour = 0;
};

// Where text goes at the moment; nested groups inherit it, so everything inside a skipped group is
// skipped too.
enum class Sink { Body, Header, Footer, Skip };

struct GroupState {
    CharState chars;
    Sink sink = Sink::Body;
};

class Parser {
public:
    explicit Parser(const QByteArray& in) : in_(in) {}

    Document run() {
        // The base state lets state() work outside any brace, and a stack size of 1 then means
        // that all braces are closed.
        stack_.push_back(GroupState{});
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                stack_.push_back(stack_.back());
            } else if (c == '}') {
                ++pos_;
                // Read before the pop, which uncovers the parent's destination.
                const Sink closing = stack_.back().sink;
                if (stack_.size() <= 1) {
                    throw std::runtime_error("unbalanced '}'");
                }
                stack_.pop_back();
                // Only the group that opened the header or footer hands the buffer over. In
                // {\header a{\b b}} the inner brace closes under a parent that is also Header, so
                // nothing happens; the outer one appends "ab".
                if ((closing == Sink::Header || closing == Sink::Footer) && stack_.back().sink != closing) {
                    (closing == Sink::Header ? doc_.headers : doc_.footers).append(hf_.trimmed());
                    hf_.clear();
                }
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks in RTF source are not text; only control words end a paragraph.
                ++pos_;
            } else {
                text(QString(QLatin1Char(c)));
                ++pos_;
            }
        }
        if (stack_.size() != 1) {
            throw std::runtime_error("unbalanced '{'");
        }
        // Flushes text that no \par followed. A body that does end in \par gains an empty last
        // paragraph here.
        endParagraph(false);
        return std::move(doc_);
    }

private:
    GroupState& state() { return stack_.back(); }

    void text(const QString& t) {
        if (skipNext_ > 0) {
            --skipNext_;
            return;
        }
        switch (state().sink) {
        case Sink::Skip:
            return;
        case Sink::Header:
        case Sink::Footer:
            hf_ += t;
            return;
        case Sink::Body:
            break;
        }
        const CharState& cs = state().chars;
        // A new run starts only when bold, size or colour really differs, so formatting words that
        // change nothing don't split the text.
        if (para_.runs.empty() || para_.runs.back().bold != cs.bold || para_.runs.back().size != cs.size ||
            para_.runs.back().colour != cs.colour) {
            para_.runs.push_back(Run{QString(), cs.bold, cs.size, cs.colour});
        }
        para_.runs.back().text += t;
    }

    void endParagraph(bool inCell) {
        // In a header or footer a paragraph end is just a newline in the buffer; the pending body
        // paragraph stays untouched.
        if (state().sink != Sink::Body) {
            if (state().sink != Sink::Skip) {
                hf_ += QLatin1Char('\n');
            }
            return;
        }
        if (inCell) {
            Cell cell;
            cell.text = para_.text().trimmed();
            cell.bold = para_.bold();
            // The size in force at the cell's end serves only for a blank cell; otherwise the last
            // non-blank run decides.
            cell.size = state().chars.size;
            for (const Run& r : para_.runs) {
                if (!r.text.trimmed().isEmpty()) {
                    cell.size = r.size;
                }
            }
            cell.alignment = para_.alignment;
            row_.push_back(cell);
        } else if (!inTable_ || !para_.text().isEmpty()) {
            // Empty paragraphs are kept outside a table, as blank lines, but dropped inside one.
            // The paragraph goes in first because the block stores its index.
            doc_.paragraphs.push_back(para_);
            doc_.blocks.push_back(Block{static_cast<int>(doc_.paragraphs.size()) - 1, -1});
        }
        // Only the runs go: alignment, spacing and tabs carry over to the next paragraph until
        // \pard or another word changes them.
        para_.runs.clear();
    }

    void controlWord() {
        ++pos_; // the backslash
        if (pos_ >= in_.size()) {
            return;
        }
        const char c = in_[pos_];
        // A backslash before a non-letter is a one-character symbol with no number or delimiter;
        // those not handled below are dropped.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            if (c == '\\' || c == '{' || c == '}') {
                text(QString(QLatin1Char(c)));
            } else if (c == '\'') {
                // The two hex digits are taken as a character code: \'e8 gives 232, "è".
                const int v = in_.mid(pos_, 2).toInt(nullptr, 16);
                pos_ += 2;
                text(QString(QChar(v)));
            } else if (c == '*') {
                state().sink = Sink::Skip;
            }
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) {
            ++pos_;
        }
        const QByteArray word = in_.mid(start, pos_ - start);
        bool hasNumber = false;
        int number = 0;
        const qsizetype numStart = pos_;
        // For "\fs24 Text" the word is "fs" and the number 24; the space is swallowed below, so
        // the text starts at "T".
        if (pos_ < in_.size() && (in_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(in_[pos_])))) {
            ++pos_;
            while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
                ++pos_;
            }
            number = in_.mid(numStart, pos_ - numStart).toInt();
            hasNumber = true;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') {
            ++pos_; // the delimiter belongs to the word
        }
        apply(word, hasNumber, number);
    }

    void apply(const QByteArray& w, bool hasNumber, int n) {
        CharState& cs = state().chars;
        if (w == "fonttbl" || w == "colortbl" || w == "stylesheet" || w == "info") {
            state().sink = Sink::Skip;
        } else if (w.startsWith("header")) {
            state().sink = Sink::Header;
            hf_.clear();
        } else if (w.startsWith("footer")) {
            state().sink = Sink::Footer;
            hf_.clear();
        } else if (w == "u") {
            text(QString(QChar(static_cast<char16_t>(n < 0 ? n + 65536 : n))));
            // Set after the call above, or text() would drop the decoded character itself. One
            // fallback character is assumed.
            skipNext_ = 1;
        } else if (w == "par") {
            endParagraph(false);
        } else if (w == "pard") {
            inTable_ = false;
            para_.alignment = 0;
            para_.spaceBefore = 0;
            para_.spaceAfter = 0;
            para_.tabs.clear();
        } else if (w == "plain") {
            cs = CharState{};
        } else if (w == "b") {
            // A bare \b or \b1 turns bold on, \b0 turns it off.
            cs.bold = !hasNumber || n != 0;
        } else if (w == "fs") {
            // \fs counts half-points: 19 is 9.5 points.
            cs.size = n / 2.0;
        } else if (w == "cf") {
            cs.colour = n;
        } else if (w == "ql") {
            para_.alignment = 0;
        } else if (w == "qr") {
            para_.alignment = 1;
        } else if (w == "qc") {
            para_.alignment = 2;
        } else if (w == "qj") {
            para_.alignment = 3;
        } else if (w == "sb") {
            para_.spaceBefore = n;
        } else if (w == "sa") {
            para_.spaceAfter = n;
        } else if (w == "tx") {
            para_.tabs.append(n);
        } else if (w == "tab") {
            text(QStringLiteral("\t"));
        } else if (w == "chpgn") {
            text(QStringLiteral("{PAGE}"));
        } else if (w == "sect") {
            endParagraph(false);
            ++doc_.sections;
        } else if (w == "page") {
            endParagraph(false);
            ++doc_.pages;
        } else if (w == "trowd") {
            // Each \trowd opens a new table; rows that follow without another \trowd join the same
            // one.
            doc_.tables.push_back(Table{});
            doc_.blocks.push_back(Block{-1, static_cast<int>(doc_.tables.size()) - 1});
            inTable_ = true;
        } else if (w == "cellx") {
            doc_.tables.back().edges.append(n);
        } else if (w.startsWith("trbrdr") || w.startsWith("clbrdr")) {
            if (!doc_.tables.empty()) {
                doc_.tables.back().borders = true;
            }
        } else if (w == "intbl") {
            inTable_ = true;
        } else if (w == "cell") {
            endParagraph(true);
        } else if (w == "row") {
            // Cells gathered before any \trowd have no table to join and are discarded with the
            // clear below.
            if (!doc_.tables.empty()) {
                doc_.tables.back().rows.push_back(row_);
            }
            row_.clear();
            inTable_ = false;
        }
    }

    // A reference, not a copy: the bytes must outlive the parser.
    const QByteArray& in_;
    qsizetype pos_ = 0;
    std::vector<GroupState> stack_;
    Document doc_;
    // Its alignment, spacing and tabs lie outside the group stack, so a closing brace does not
    // restore them.
    Paragraph para_;
    std::vector<Cell> row_;
    QString hf_;
    bool inTable_ = false;
    int skipNext_ = 0;
};

} // namespace

Document parse(const QByteArray& rtf) {
    // One parser per input, since run() moves the finished document out.
    return Parser(rtf).run();
}

Document parseFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return parse(f.readAll());
}

} // namespace rtfreader
