#pragma once

#include <QString>

// Every failure the program reports carries a number and a message. Where a classic error number
// describes the failure it is used (the user and older documentation know them); failures of our own
// layers get numbers from the ranges below, which no classic number uses.
namespace ErrorCodes {

// Classic numbers.
constexpr int InvalidArgument = 5;     // invalid procedure call or argument
constexpr int Overflow = 6;            // a value does not fit its type
constexpr int SubscriptOutOfRange = 9; // a position outside a list
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int Internal = 51; // a failure of the program itself
constexpr int FileNotFound = 53;
constexpr int DeviceIo = 57;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int InvalidUseOfNull = 94; // an empty field where a value is needed
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int ResourceNotFound = 326; // a text number the string table does not hold
constexpr int NoCurrentRecord = 3021; // a row looked up by its key is not there

// Our ranges. 30000-30999: job, master and catalogue databases.
constexpr int DatabaseFirst = 30000;
constexpr int DatabaseOpen = 30000;        // cannot open the file as a database
constexpr int DatabaseNotSqlite = 30001;   // the file is not a database of ours (or is damaged)
constexpr int DatabaseSchema = 30002;      // a table or field the program needs is missing
constexpr int DatabaseQuery = 30003;       // a statement failed
constexpr int DatabaseTransaction = 30004; // begin/commit/rollback failed
constexpr int DatabaseLast = 30999;

// 31000-31999: drawing databases and the drawing control.
constexpr int DrawingFirst = 31000;
constexpr int DrawingOpen = 31000;         // cannot open a drawing database
constexpr int DrawingFormat = 31001;       // a drawing file is damaged or not a drawing database
constexpr int DrawingWrite = 31002;        // a drawing database cannot be written
constexpr int DrawingImport = 31003;       // a background drawing cannot be read
constexpr int DrawingValueTooLong = 31004; // a value longer than its field
constexpr int DrawingNoRecord = 31005;     // no current record (end of the database)
constexpr int DrawingNotOpen = 31006;      // no drawing database is open in the control
constexpr int DrawingUnknownField = 31007; // no field of that name
constexpr int DrawingUnknownBlock = 31008; // an insert names a block that is not defined
constexpr int DrawingNoPolygon = 31009;    // a vertex without a polygon begun
constexpr int DrawingLast = 31999;

// 32000-32999: other layers of ours (documents, archives, mail, help).
constexpr int OtherFirst = 32000;
constexpr int DocumentWrite = 32000; // a report or document cannot be written
constexpr int ArchiveWrite = 32001;  // a zip archive cannot be written
constexpr int MailUnavailable = 32002;
constexpr int PrintFailed = 32003; // the printer or the PDF file could not take the document
constexpr int OtherLast = 32999;

// The standard message of a classic number, in the wording of the error box (Italian, like the box);
// an unknown number gives the generic message.
QString standardMessage(int number);

} // namespace ErrorCodes
