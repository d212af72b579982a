#pragma once

namespace modGenerale {

// Writes every setting into the settings file, keeping the lines it does not own. The file is replaced
// whole or not at all; a failure is reported to the user, in the program's language, whose settings
// of this run are then lost. Apart from the settings because the message needs the string table,
// which itself reads the settings.
void ScriviIni();

} // namespace modGenerale
