#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

// Reads an RTF document as a word processor would lay it out, far enough for tests to check structure
// rather than bytes: paragraphs with their formatting, tables with their rows, cells and column edges,
// the header and footer, and the section and page breaks. Escapes and \uN? characters are decoded; the
// font and colour tables are skipped.
namespace rtfreader {

// A run of text under one character formatting.
struct Run {
    QString text;
    bool bold = false;
    double size = 12; // points
    int colour = 0;
};

struct Paragraph {
    std::vector<Run> runs;
    int alignment = 0;   // 0 left, 1 right, 2 centred, 3 justified
    int spaceBefore = 0; // twips
    int spaceAfter = 0;
    QVector<int> tabs; // tab stop positions, twips
    QString text() const;
    bool bold() const; // every non-blank run bold
};

struct Cell {
    QString text;
    bool bold = false; // the cell's text is bold
    double size = 0;   // the size of the cell's last run
    int alignment = 0;
};

struct Table {
    QVector<int> edges; // \cellx positions
    bool borders = false;
    std::vector<std::vector<Cell>> rows;
    QStringList rowTexts(int row) const; // the texts of a row's cells
};

// The document in order: each block is a paragraph outside a table or a table.
struct Block {
    int paragraph = -1;
    int table = -1;
};

struct Document {
    std::vector<Paragraph> paragraphs; // outside tables and outside headers and footers
    std::vector<Table> tables;
    std::vector<Block> blocks;
    QStringList headers; // each header's text, the page number written as "{PAGE}"
    QStringList footers;
    int sections = 0; // \sect
    int pages = 0;    // \page
    // Every paragraph's text outside tables, headers and footers, one per line.
    QString bodyText() const;
    // The paragraphs whose text contains `text`.
    std::vector<const Paragraph*> find(const QString& text) const;
};

Document parse(const QByteArray& rtf);
Document parseFile(const QString& path);

} // namespace rtfreader
