/*
 * Holds the command line's table of commands: for each, its name, a usage text of its arguments, a
 * one-line description and the function that runs it. The table is built once, inside
 * cliCommands(), and handed out by const reference, so every caller reads the same entries in the
 * order written here. Each runner takes the global options and the command's own arguments and
 * returns an exit status, as runExportCommand, runImportCommand, runInfoCommand and runLiveCommand
 * do.
 */
#include "CliCommand.h"

namespace vantor::cli {

// The reference stays valid for the rest of the program, because it names a function-local static
// rather than a temporary. Every call after the first costs only the check that the static is
// already built. A new command is added as one more entry below, with a runner of the same
// signature.
const std::vector<CliCommand>& cliCommands() {
    // Built on the first call only; the language guarantees that this initialisation runs once,
    // even when several threads make that first call together. In each entry the usage text writes
    // placeholders in capitals (FILE, OUT, DEVICE) and puts the options that may be left out in
    // brackets. The description is free text and may quote the settings' section and key names.
    static const std::vector<CliCommand> commands = {
        {"settings", "", "print the version and the effective settings", runSettingsCommand},
        {"info", "FILE [--json] [--codes]", "describe a recording (.vtd); --yes answers Yes",
         runInfoCommand},
        {"export",
         "FILE (--vtd | --csv | --txt) OUT [--zone N] [--record-numbers on|off] [--short-date "
         "FORMAT] [--yes]",
         "Save as / Export a recording; --yes answers Yes", runExportCommand},
        {"merge", "--out OUT [--yes] IN...", "merge recordings into a new one", runMergeCommand},
        {"average", "FILE --period SECONDS --out OUT [--yes]", "average a recording's readings",
         runAverageCommand},
        {"import", "FILE --out OUT [--yes]", "import an older recorder file (.xa, .xc, .vt1)",
         runImportCommand},
        {"archive", "--to FOLDER [--move] [--yes] [--] FILE...",
         "copy or move recordings to an archive", runArchiveCommand},
        {"read-cu",
         "--port DEVICE --out FILE [--code N] [--part N] [--connection cable|radio|modem|network] "
         "[--phone NUMBER] [--log FILE] [--yes]",
         "read a collection unit into a new recording (FILE, or its default name in the folder "
         "FILE)",
         runReadCuCommand},
        {"setup-cu", "--port DEVICE --from FILE.scu [--keep-old-data] [--yes]",
         "set up the collection unit on DEVICE from a set-up file (its data are cleared unless "
         "--keep-old-data; without --yes nothing is sent)",
         runSetupCuCommand},
        {"upgrade-cu", "--port DEVICE --model 8|16 --from FILE.scu [--yes]",
         "give the collection unit on DEVICE a new program (cu.cod for model 8, cu100.cod for "
         "model 16, from the App Directory), then set it up from a set-up file (without --yes "
         "nothing is sent)",
         runUpgradeCuCommand},
        {"search", "--port DEVICE --seconds N",
         "search for radio transmitters through the collection unit on DEVICE for N seconds: one "
         "line \"SERIALTEXT TYPE VALUE\" per transmitter, merged into vt.sen",
         runSearchCommand},
        {"live",
         "--port DEVICE --from FILE.scu --out FILE.vtd --for SECONDS [--mqtt mqtt://HOST[:PORT]]",
         "record live from the collection unit on DEVICE for SECONDS, set up from a set-up file; "
         "saved to FILE.vtd with every record and at the end; the channels' values are "
         "published (retained at vantor/FILE.vtd/Val<n> and Name<n>, with vantor/status) to the "
         "MQTT broker of --mqtt, or of the settings' MQTT \"URL\" when no --mqtt is given "
         "(mqtts:// for TLS)",
         runLiveCommand},
        {"printer", "--port DEVICE [--lines N]",
         "stand in for the printer of the unit on DEVICE: each line it prints, on standard "
         "output, until N lines have come or the command is interrupted",
         runPrinterCommand},
        {"read-xb", "--port DEVICE --out FILE [--yes]",
         "read the XB recorder on DEVICE into a new recording (FILE, or its default name in the "
         "folder FILE)",
         runReadXbCommand},
        {"read-xc", "--port DEVICE --out FILE [--yes]",
         "read the XC recorder on DEVICE into a new recording (FILE, or its default name in the "
         "folder FILE)",
         runReadXcCommand},
        {"setup-xb", "--port DEVICE --from FILE.sxb [--start now|hour|YYYY-MM-DDTHH:MM:SS] [--yes]",
         "set up the XB recorder on DEVICE from a set-up file, to start recording at the time "
         "given (without --yes nothing is sent)",
         runSetupXbCommand},
        {"setup-xc", "--port DEVICE --from FILE.sxc [--start now|hour|YYYY-MM-DDTHH:MM:SS] [--yes]",
         "set up the XC recorder on DEVICE from a set-up file, to start recording at the time "
         "given (without --yes nothing is sent)",
         runSetupXcCommand},
        {"page", "--port MODEM --service ascii|tap|ucp --number SERVICE --recipient R --text TEXT",
         "send TEXT for R through the modem on MODEM to the message service at SERVICE (exit "
         "code 0 only when the service acknowledged it)",
         runPageCommand},
        {"monitor", "[--port DEVICE] [--mode 1|2] [--mqtt mqtt://HOST[:PORT]]",
         "run the station without a window until stopped: the units' alarm calls (mode 1) or "
         "the scheduled readings (mode 2; the settings' AutoRead \"enabled\" unless --mode), "
         "each event a line on standard output and in vt.ala, waiting alarms paged and mailed; "
         "--port DEVICE for every COM port; the station's availability published at vantor/status "
         "to the MQTT broker of --mqtt, or of the settings' MQTT \"URL\"",
         runMonitorCommand},
        {"report",
         "FILE (--graph OUT.pdf | --listing OUT.pdf) [--zone N] [--from TIME] [--to TIME]",
         "print the graph's page or the listing's pages of a recording into a PDF file (A4, "
         "turned as \"Print Landscape\" says): the whole recording, or the records from and to "
         "the local times YYYY-MM-DDTHH:MM:SS given, in zone N or the zone it opens with",
         runReportCommand},
    };
    // No copy is made here: the return type is a reference, so the caller sees the static vector
    // itself.
    return commands;
}

}  // namespace vantor::cli
