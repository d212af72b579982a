/*
 * Turns an error number into fixed Italian text through a single switch, with no state and no
 * failure path, so it can be called while another error is being handled.
 */
#include "core/ErrorCodes.h"

namespace ErrorCodes {

// The parameter is a plain int, so the compiler cannot warn when a new constant has no case here;
// its number would silently get the generic text.
QString standardMessage(int number) {
    switch (number) {
    case InvalidArgument:
        return QStringLiteral("Chiamata di routine o argomento non validi");
    case Overflow:
        return QStringLiteral("Overflow");
    case SubscriptOutOfRange:
        return QStringLiteral("Indice non compreso nell'intervallo");
    case DivisionByZero:
        return QStringLiteral("Divisione per zero");
    case TypeMismatch:
        return QStringLiteral("Tipo non corrispondente");
    case BadFileName:
        return QStringLiteral("Nome o numero di file non valido");
    case Internal:
        return QStringLiteral("Errore interno");
    case FileNotFound:
        return QStringLiteral("Impossibile trovare il file");
    case DeviceIo:
        return QStringLiteral("Errore di I/O della periferica");
    case FileAlreadyExists:
        // The accented letter needs this source to be read as UTF-8, or the message comes out
        // garbled.
        return QStringLiteral("File già esistente");
    case DiskFull:
        return QStringLiteral("Disco pieno");
    case InputPastEnd:
        return QStringLiteral("Input oltre la fine del file");
    case InvalidUseOfNull:
        return QStringLiteral("Utilizzo non valido di Null");
    case PermissionDenied:
        return QStringLiteral("Autorizzazione negata");
    case PathFileAccess:
        return QStringLiteral("Errore di accesso al percorso/file");
    case PathNotFound:
        return QStringLiteral("Impossibile trovare il percorso");
    case NoCurrentRecord:
        return QStringLiteral("Nessun record corrente.");
    case ResourceNotFound:
        return QStringLiteral("Impossibile trovare la risorsa");
    // Numbers from the program's own ranges end here too: DatabaseQuery, 30003, gives this text,
    // so its details must come from elsewhere.
    default:
        return QStringLiteral("Errore definito dall'applicazione o dall'oggetto");
    }
}

} // namespace ErrorCodes
