#pragma once

#include <QString>
#include <QStringList>

// The control's own string table. It speaks for itself, apart from the program's table: a text is looked
// up as id + LangOffset, with the Italian block at 1000, English at 2000, French at 3000, and two more
// English blocks at 4000 and 5000 (the ones the host uses for its other languages).
namespace DossivaStrings {

// Text ids of the Italian block; add the language offset to look one up.
enum Id {
    LookIn = 1000,           // label of the places combo
    PathCaption = 1001,      // caption of the path label
    FileNameLabel = 1002,    // label of the name box
    FileTypeLabel = 1003,    // label of the type combo
    NotReady = 1004,         // a place that cannot be listed
    Warning = 1005,          // title of every message box of the browser
    DefaultExtension = 1006, // question: replace the extension by the default one
    Overwrite = 1007,        // question: overwrite an existing entry
    NotFound = 1008,         // the chosen entry does not exist
    ColumnName = 1009,
    ColumnSize = 1010,
    ColumnType = 1011,
    ColumnModified = 1012,
    OnlySpecific = 1013, // kept with its block; nothing shows it
    AllFiles = 1014,     // last entry of the type combo
    DeleteTitle = 1015,
    DeleteQuestion = 1016,
    CopyOf = 1017,     // prefix of the first copy name
    CopyNOf = 1018,    // further copy names: %d the number, %s the name
    CopyFailed = 1019, // a paste that could not be completed; %s what failed
    DeleteLeft = 1020, // a delete that stopped; %s what is left
};

// The text with that id (language offset included); empty when the table has no such text.
QString text(int id);

// The popup menu of the file list for a language offset: its three command texts in order
// (delete, copy, paste), or an empty list when the table has no menu for that offset.
QStringList popupMenu(int langOffset);

} // namespace DossivaStrings
