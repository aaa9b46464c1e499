/*
 * Holds the program's built-in UK English texts as constant groups of id and text pairs, and
 * merges those groups at compile time into one table sorted by id. The table is handed out
 * read-only through builtinStrings. sortedByNumber concatenates the groups in the order the
 * kStrings call lists them, then sorts the whole table by id. numbersAreUnique then checks at
 * compile time that no id appears twice, so each id in the table has exactly one text. The table
 * sits in static storage inside an anonymous namespace, so builtinStrings is the only way other
 * code reaches it. To add a text, add a pair to a group; a new group must also be passed to the
 * kStrings call.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "base/StringId.h"
#include "base/StringTable.h"

namespace vantor {

namespace {

// The UK English texts, grouped by the part of the program that shows them. Each group
// is in the order its texts are met; the table itself is sorted by number below.
// "\n" is a line break, "\r" a carriage return and "\t" a tab, as the texts are shown.

// files and documents
constexpr BuiltinString kFiles[] = {
    {str::InsufficientMemory, "Insufficient memory"},
    {str::NoEndOfDataMarked, "No 'end of data' marked"},
    {str::CorruptedData, "corrupted data"},
    {str::PeriodZero, "Period 00 mins 00 secs!!"},
    {str::InvalidRecorderReading, "Invalid reading of recorder. Please try again."},
    {str::InsufficientDataToDisplay, "Insufficient data to display it."},
    {str::DataAppearsMissing,
     "Data appears to be missing!\nPower may have been lost.\nPlease check for lost records.\n"
     "and/or correct PC time.\n"},
    {str::SaveDataFileTitle, "Filename for the data to be saved:"},
    {str::OpenDataFileTitle, "Open a Vantor data file"},
    {str::CannotSaveFile, "Cannot save file %s"},
    {str::CannotOpenFile, "Cannot open file %s"},
    {str::FileError, "File error"},
    {str::FileNotFound, "File not found"},
    {str::CannotCopyTo, "Cannot copy to "},
};

// merging recordings
constexpr BuiltinString kMerging[] = {
    {str::MergeFilesTitle, "Merge Vantor Files"},
    {str::MergePeriodsDoNotCoincide,
     "File \"%s\": Recording periods do not coincide, cannot merge"},
    {str::FileAlreadyMerged, "File \"%s\" has already been merged, cannot merge."},
    {str::MergeIntervalLonger, "File \"%s\" has longer recording interval: cannot merge."},
    {str::MergeIntervalShorter, "File \"%s\" has shorter recording interval: Average data to fit?"},
    {str::TooManyChannelsToMerge, "Too many channels in total, cannot merge. "},
};

// text export
constexpr BuiltinString kTextExport[] = {
    {str::RecorderSerialHeading, "Vantor recorder s/no."},
    {str::ProjectOperatorHeading, "Project / Operator: "},
    {str::PhoneNumbersHeading, "CU phone / PC Phone:"},
    {str::RecordingEvery, "Recording every "},
    {str::MinsSecsFormat, "%d mins %d secs"},
    {str::ReadingsStart, "Readings start: "},
    {str::ReadingsFinish, "Readings finish: "},
    {str::ZoneFormat, ": Zone %d"},
    {str::ReadingsStored, "readings stored"},
    {str::RecordHeading, "Record  "},
    {str::EndOfDataFooter, "\n\rEnd of Data\n\r"},
    {str::NoAlarmsExceeded, "No Alarms exceeded"},
    {str::ListOfEvents, "List of events / exceptions:"},
};

// column headings shared by exports, lists and reports
constexpr BuiltinString kColumnHeadings[] = {
    {str::SerialNoHeading, "Serial No:"},
    {str::TypeHeading, "Type"},
    {str::ValueHeading, "Value"},
    {str::HighHeading, "High"},
    {str::LowHeading, "Low"},
    {str::ColourHeading, "Colour"},
    {str::ChanHeading, "Chan"},
    {str::DescriptionHeading, "Description"},
    {str::ZoneHeading, "Zone"},
    {str::DelayHeading, "Delay"},
    {str::UntilHeading, "Until"},
    {str::DurationHeading, "Duration"},
    {str::StartingHeading, "Starting: "},
    {str::MaxHeading, "Max"},
    {str::MinHeading, "Min"},
    {str::AverageHeading, "Average"},
};

// application shell
constexpr BuiltinString kShell[] = {
    {str::SetPcTimeTitle, "Set PC Time:"},
    {str::HelpNeedsInternetExplorer,
     "You will need Internet Explorer installed to view this help file."},
    {str::ShowSimulationOnly, "Show Simulation only"},
    {str::ShowOriginalValues, "Show Original Values"},
    {str::ShowSimAndOriginal, "Show Sim. & Original"},
    {str::PressF1ForHelp, "For Help, press F1"},
};

// access password and watchdog
constexpr BuiltinString kPasswordAndWatchdog[] = {
    {str::IncorrectPassword, "Incorrect password"},
    {str::NewPasswordTwice, "Please enter the same new password twice"},
    {str::WatchdogAlreadyRunning, "Watchdog program is already running."},
    {str::RestartUnderWatchdog, "Vantor will stop and then re-start under Watchdog control."},
    {str::CannotFindWatchdog, "Cannot find watchdog program"},
};

// the password dialog, Halt and the demonstration set-up
constexpr BuiltinString kPasswordDialogAndHalt[] = {
    {str::PasswordTitle, "Password"},
    {str::PasswordLabel, "&Password:"},
    {str::NewPasswordLabel, "New password:"},
    {str::PasswordAgainLabel, "Again:"},
    {str::PasswordNewButton, "&New"},
    {str::PasswordNote,
     "A blank password is never asked for. The password protects the set-up of recorders and "
     "collection units, stopping automatic reading and live recording, and clearing the alarm "
     "list."},
    {str::HaltQuestion, "Halt this program?"},
};

// serial port and modem
constexpr BuiltinString kSerialPortAndModem[] = {
    {str::CancelReadingAllUnits, "Cancel reading all units?"},
    {str::AutoReadingTitle, "Vantor Auto Reading (COM%d %d)"},
    {str::AutoModemTitle, "Vantor Auto Modem (COM%d %d)"},
    {str::ConnectionTo, "Connection to "},
    {str::SettingModem, "Setting modem..."},
    {str::ModemNotInitialised, "Modem  could not be Initialised"},
    {str::CannotFindReceiver, "Cannot find a receiver. Continue searching?"},
    {str::PleaseWait, "Please wait..."},
    {str::TryingToConnect, "Trying to connect...."},
    {str::NotSuccessfulContinue, "Not successful. Continue trying?"},
};

// collection-unit link: errors returned as negative numbers
constexpr BuiltinString kLinkErrors[] = {
    {str::Error, "Error"},
    {str::DataBlockError, "Data Block error"},
    {str::MissingBlocks, "Missing blocks"},
    {str::IncorrectBlockNumber, "Incorrect block number"},
    {str::IncorrectDataSize, "Incorrect data size"},
    {str::NoResponse, "No response"},
    {str::BadResponse, "bad response"},
    {str::NoGood, "No good"},
    {str::ConnectionAbandoned, "Connection abandoned"},
};

// collection-unit list dialog
constexpr BuiltinString kUnitListDialog[] = {
    {str::UnitsBefore1000NotRead,
     "Sorry! This software version will not read Vantor units earlier than serial number 1000. "
     "Please use RUDEVAVU.EXE or XA32.EXE"},
    {str::RemovePowerForCable,
     "If this unit has a GSM (cellphone) modem or a network adaptor, you will need to "
     "temporarily remove the unit's power supply in order to communicate by direct cable."},
};

// collection-unit download
constexpr BuiltinString kDownload[] = {
    {str::RecordProgress, "Record %d"},
    {str::SettingsBlockProgress, "Data %d"},
    {str::ReadCollectionUnitTitle, "Read Vantor Collection Unit"},
    {str::GettingSettingsFromUnit, "Getting settings from unit...."},
    {str::CallingUnit, "Calling Unit"},
    {str::CuProgramMismatch,
     "The program in your Vantor collection unit (CU) does not match the one your PC has.\n"
     "CU program code is %X, PC  code is %X. Do you wish to upgrade?"},
    {str::CuNeedsUpgrade,
     "Your Vantor collection unit (CU) needs updating with a new program. Do you wish to "
     "upgrade now?\n\n(This must be done via a cable, rather than via a radio link, to the "
     "CU).\nCU version is %d.%d, PC CU code is %d.%d."},
    {str::CuProgramNewerThanPc,
     "This program is not as new as the code in your Vantor collection unit. Unpredictable "
     "results may occur. Please ensure that you use the latest version.\n"
     "CU version is %d.%d, PC's CU code is %d.%d"},
    {str::DataPacketsCount, " %d Data Packets"},
    {str::RecordsCount, " %d Records"},
    {str::RecorderTimeFaulty,
     "Warning: Time recorded in the recorder appears faulty. Changing to a valid time."},
    {str::TooMuchMissingData, "There is too much missing data to maintain the correct times."},
    {str::CuClockFaulty, "Time stored in Collection Unit is faulty; using PC time."},
    {str::UnitTimeBehindPc, "Unit time behind PC time by %ld minutes"},
    {str::UnitTimeAheadOfPc, "Unit time ahead of PC time by %ld minutes"},
};

// collection-unit set-up and program upgrade
constexpr BuiltinString kUnitSetup[] = {
    {str::CancelSetup, "Cancel setting up of recorder?"},
    {str::SetupClearsStoredData,
     "This command will clear all stored data in the collection unit.\n"
     "Ensure you read and save the data first.\nDo you wish to continue?\n\t\t   "},
    {str::SetupOk, "Setup OK"},
    {str::TextsTooLong,
     "Sorry! Text strings are too long to fit in memory of unit, please shorten strings by a "
     "total of %d  characters."},
    {str::SendingSettings, "Sending settings ......"},
    {str::CuCodeVersion, "CU code version %d.%d (%02X)"},
    {str::Cu100CodeVersion, "100-series CU code version %d.%d (%02X)"},
    {str::UpgradeByRadioWarning,
     "Warning! It is suggested, if at all possible, that this upgrade is carried out with "
     "cable connection rather than by radio.\nDo you wish to continue?"},
    {str::UpgradeOverwritesProgram,
     "This command will overwrite all data\n AND THE COMPLETE PROGRAM\n"
     "in the collection unit.\nDo you wish to continue?\n\t\t   "},
    {str::UpgradeProgramTitle, "Upgrade program in Collection Unit"},
    {str::SendingNewProgram, "Sending new program to unit........."},
    {str::UnitCopyingData, "Please wait while the unit copies data."},
};

// live PC data collection
constexpr BuiltinString kLiveCollection[] = {
    {str::LivePcDataCollection, "Live PC Data Collection"},
    {str::CancelAutomaticReading,
     "Program is set for automatic reading. Do you really want to cancel?"},
};

// sensors and transmitter search
constexpr BuiltinString kSensorsAndSearch[] = {
    {str::DoorOpen, "Open"},
    {str::DoorClosed, "Closed"},
    {str::SearchTip, "Start (or stop) searching for radio transmitters"},
    {str::SearchButton, "Search"},
    {str::StopSearchButton, "Stop Search"},
    {str::SearchingFound, "Searching: %d found"},
    {str::StoppedSearchFound, "Stopped search: %d found"},
    {str::UnallocateAllQuestion, "Remove channel allocations from all transmitters?"},
    {str::ClearListQuestion,
     "After clearing the list can be reloaded,\n"
     "but channel allocations and  changes to alarms etc. will be lost.\nAre you sure?"},
};

// standalone recorders
constexpr BuiltinString kRecorders[] = {
    {str::GettingSettings, "Getting settings...."},
    {str::RecorderNotRead, "The recorder has not been read successfully. Please try again!"},
    {str::CalibrationTableInaccurate,
     "Calibration table is inaccurate. Please recalibrate this unit."},
    {str::CollectingRecords, "Collecting %d records..."},
    {str::NoDataInRecorder, "There is no data in the recorder."},
    {str::SendingSetupAndSensorData, "Sending setup and new data for sensors....."},
    {str::SendingCalibration, "Sending Calibration...."},
    {str::RecorderDateIncorrect, "The time and/or date stored in the recorder is incorrect."},
    {str::DataNotVerified, "This data has not been verified correctly. Please read unit again."},
    {str::SetupXcTitle, "Setup Vantor XC No: "},
    {str::RecorderConnectHelp,
     "Check that the recorder is plugged into the cable, that the cable is plugged into "
     "the PC, and that the COM port chosen under \"&Com Ports\" is the one the cable "
     "is on."},
    {str::BadCalibration, "Bad calibration: setting to 0, please check!"},
    {str::TooManyPrinterStrings, "Too many printer strings!"},
    {str::SetupStringsTooLong, "Setup strings too long!"},
    {str::PrinterStringsTooLong, "Printer strings too long!"},
    {str::RecordsSoFar, "%d records"},
    {str::CannotOpenComport, "Cannot open Comport"},
    {str::RecorderReadInterrupted, "%s: interrupted; the port was closed and nothing saved"},
    {str::RecorderNotSetUp, "%s: the recorder was not set up"},
};

// texts printed by an XB recorder
constexpr BuiltinString kXbRecorder[] = {
    {str::SetupXbTitle, "Setup Vantor XB No: "},
};

// Labels, month abbreviations, range markers and unit words for printed recorder output. The
// months are written here from Jan to Dec, but their place in this array has no effect on the
// final table, because sortedByNumber reorders every entry by id. Several labels carry leading or
// trailing spaces, as in "  Alarms: " and "Name:   ". Those spaces are part of the printed text,
// so trimming them changes the printed layout. The two five-character markers have a fixed width
// that matches each other.
constexpr BuiltinString kRecorderPrintout[] = {
    {str::PrintSerialLabel, "Vantor No: "},
    {str::PrintAlarmsLabel, "  Alarms: "},
    {str::PrintDelayLabel, " Delay "},
    {str::PrintNameLabel, "Name:   "},
    {str::PrintMinMaxLabel, "  Min/Max:"},
    {str::PrintPeriodLabel, "Period: "},
    {str::PrintEndOfData, "End of data"},
    {str::MonthJan, "Jan"},
    {str::MonthFeb, "Feb"},
    {str::MonthMar, "Mar"},
    {str::MonthApr, "Apr"},
    {str::MonthMay, "May"},
    {str::MonthJun, "Jun"},
    {str::MonthJul, "Jul"},
    {str::MonthAug, "Aug"},
    {str::MonthSep, "Sep"},
    {str::MonthOct, "Oct"},
    {str::MonthNov, "Nov"},
    {str::MonthDec, "Dec"},
    {str::PrintAboveRange, "+++++"},
    {str::PrintBelowRange, "-----"},
    {str::PrintCentury, "20"},
    {str::Mins, "mins"},
    {str::Secs, "secs"},
};

// alarms: kinds (an alarm's kind is the number of its text)
constexpr BuiltinString kAlarmKinds[] = {
    {str::ChannelAlarm, "Alarm : "},        {str::TimerEvent, "Timer : "},
    {str::FailedReading, "Failed Reading"}, {str::AllSignalsLost, "All signals lost"},
    {str::RepeaterLost, "Repeater Lost"},   {str::TestEvent, "Test"},
};

// alarms: list window, scheduler and current readings
constexpr BuiltinString kAlarmViews[] = {
    {str::FilesHeading, " Files"},
    {str::ProjectHeading, "Project"},
    {str::ReceivedHeading, "Received:"},
    {str::AcknowledgedHeading, "Acknowledged"},
    {str::AlarmsTitle, "Alarms"},
    {str::TimeNow, "Time Now:"},
    {str::CannotInitializeNetworkPort, "Cannot initialize network port"},
    {str::CannotOpenAutoRadioPort, "Cannot open auto radio port"},
    {str::CannotInitialiseModem, "Cannot initialise modem: please check modem connections"},
    {str::StopAutomaticOrLive, "Stop Automatic or Live Recording?"},
    {str::NoChannelsInZone, "There are no channels in this zone"},
    {str::LiveZoneNextDue, ": Zone %d: Next due in %ld sec"},
    {str::ClickToCancelAlarm, "Click to cancel alarm"},
    {str::AlarmForMinutes, "Alarm for %d mins"},
    {str::AcknowledgeAlarmOn, "Acknowledge alarm on %s ?"},
};

// graph, listing, summary and printing
constexpr BuiltinString kViewsAndPrinting[] = {
    {str::GraphRoomTooSmall,
     "Insufficient room to draw a good  graph. Please use a smaller number of channels in this "
     "zone before printing."},
    {str::CannotExpandGraph, "Cannot expand the graph any more."},
    {str::ListingEndOfData, "End of data  "},
    {str::SummaryZoneTitle, "Summary: Zone %d"},
    {str::HighAlarmHeading, "High Alarm"},
    {str::LowAlarmHeading, "Low Alarm "},
    {str::CalibrationsHeading, "Calibrations"},
    {str::PaperTooNarrowForGraph,
     "Not enough width of paper to print all columns. Please change to smaller font and/or use "
     "landscape printing."},
    {str::DiskFileLabel, "Disk File:  "},
    {str::OperatorLabel, "Operator"},
    {str::AtTimeHeading, "At time"},
    {str::FileTimesLabel, "File Times:  "},
    {str::GraphTimesLabel, "Graph Times: "},
    {str::IntervalLabel, "Interval:"},
    {str::PaperTooNarrowForListing,
     "Not enough width of paper to print all columns. Please change font, display fewer "
     "channels, or use landscape printing."},
    {str::TooManyPagesToPrint,
     "Too many pages to print. Try increasing the number of columns, or using a smaller font."},
    {str::PageNumber, "Page %d"},
};

// channel selection
constexpr BuiltinString kChannelSelection[] = {
    {str::SelectAllChannelsTip, "Show all these channels on the graph"},
    {str::DeselectAllChannelsTip, "Show none of these channels on the graph"},
    {str::ChangeColourTip, "Change colour of selected channel"},
    {str::AdjustDelayTip, "Adjust Alarm delay for selected channel"},
    {str::ChannelListTip, "Click on colour to change it; click on zone / delay to change them"},
    {str::SelectLineFirst, "Select a line first (using 'Select All' or using mouse & CTRL/SHIFT)"},
};

// set-up sheets
constexpr BuiltinString kSetupSheets[] = {
    {str::DaysFormat, "%d days"},
    {str::DaysHoursFormat, "%d days %d hrs"},
    {str::MinutesFormat, "%d mins"},
    {str::HoursMinutesFormat, "%d hrs %d min"},
    {str::NoChannelsSet, "No channels set"},
    {str::CriticalAlarmRequired,
     "At least one channel must be set for 'Critical Alarms' for external alarms to be sent."},
    {str::ConfirmSendSettings, "All settings correct to send to recorder?"},
    {str::SaveSetupForLater, "Save setup details to use again later?"},
    {str::EraseOldDataQuestion, "Do you wish to erase old data in the unit?"},
    {str::SettingsCorrectTip, "All settings correct; proceed with sending new data to unit"},
    {str::PrinterPeriodTip, "How much of the latest data the portable printer will print. "},
    {str::PrintListingInsteadOfGraph, "Print listing instead of graph"},
    {str::InternalSensorSettings, "Settings for internal sensor"},
    {str::ExternalSensorSettings, "Settings for external sensor"},
    {str::DoorSensorSettings, "Settings for Door or Event sensor"},
    {str::PageDoneTip, "Finished setting up this page "},
};

// transmitter set-up and alarm limits
constexpr BuiltinString kTransmitterSetup[] = {
    {str::TransmitterDoneTip, "Finished setting up this transmitter; go back to listing."},
    {str::FrozenPresetTip, "Set alarms for typical frozen food"},
    {str::ChilledPresetTip, "Set alarms for typical chilled food"},
    {str::AlarmDelayTip, "Change the delay time before alarms occur from this recorder"},
    {str::DragLimitsTip, "Drag the red & blue boundaries up or down to change values"},
    {str::DescriptionRequired, "Please add a description for the new transmitter"},
    {str::ChangeSerialWarning,
     "Warning! Do not change serial number unless you are sure you have the corresponding "
     "transmitters available."},
    {str::AboveHighBandTip, "Readings in the red band are above the high limit and raise an alarm"},
    {str::BelowLowBandTip, "Readings in the blue band are below the low limit and raise an alarm"},
    {str::SpecialPresetTip, "Set your own alarm limits"},
    {str::NoAlarmsPresetTip,
     "No alarms from this transmitter: the limits are the ends of its range"},
    {str::CriticalAlarmTip,
     "A critical alarm is sent on by the collection unit's modem to the remote PC or to the "
     "alarm recipient"},
};

// the transmitter page's controls and its type dialog
constexpr BuiltinString kTransmitterPage[] = {
    {str::FrozenPreset, "&Frozen"},
    {str::ChilledPreset, "&Chilled"},
    {str::SpecialPreset, "&Special"},
    {str::NonePreset, "&None"},
    {str::DontUseSensor, "Don't use this sensor"},
    {str::ZoneChoice, "Zone %d"},
    {str::CriticalAlarmCheck, "&Critical Alarm?"},
    {str::ChangeSerialButton, "&Change"},
    {str::TransmitterDoneButton, "&Done"},
    {str::DescriptionLabel, "D&escription:"},
    {str::SerialNumberLabel, "Serial N&umber:"},
    {str::ChannelLabel, "C&hannel:"},
    {str::AlarmDelayEditLabel, "Alarm De&lay:"},
    {str::TransmitterTypeTitle, "Add new Transmitter: define type"},
    {str::TypeChoiceNotUsed, "&Not Used"},
    {str::TypeChoiceInternal, "Internal (-40 to +50)"},
    {str::TypeChoiceExtraLow, "&Extra Low (-90 to 0)"},
    {str::TypeChoiceLow, "&Low (-40 to +50) or Air (-40 to +50)"},
    {str::TypeChoiceInternalMed, "Internal Med (0-90)"},
    {str::TypeChoiceMed, "&Med (0 to +90)"},
    {str::TypeChoiceHigh, "&High (+50 to +150)"},
    {str::TypeChoiceExtraHigh, "E&xtra High (100  to 250)"},
    {str::TypeChoiceOldLow, "oldlow"},
    {str::TypeChoiceOldMed, "oldmed"},
    {str::TypeChoiceHumidity, "Humidity"},
    {str::TypeChoicePressure, "Pressure"},
    {str::TypeChoiceVoltage, "Voltage"},
    {str::TypeChoiceCount, "Count"},
    {str::TypeChoiceDoor, "Door Open/Close"},
    {str::TypeChoicePt100, "PT100"},
};

// communication, unit and time dialogs
constexpr BuiltinString kDialogs[] = {
    {str::PortsAreTheSame, "Two ports are the same! Please change one."},
    {str::UsbPortAt, "USB port is at %s"},
    {str::NoUsbPorts, "There are no Vantor-USB ports installed"},
    {str::WelcomeTitle, "Welcome to Vantor"},
    {str::ChooseOneUnitType, "You must choose at least one type"},
    {str::ValuesNotAscending, "Please enter values in ascending order"},
    {str::TemperatureGapTooLarge, "Gaps between temperatures must be less than 200"},
    {str::SetStartingTimeTitle, "Set Starting Time:"},
    {str::Later, "Later"},
    {str::StartTimeInPast, "Cannot set start time earlier than current time!"},
    {str::StartDelayTooLarge, "Start delay is too large."},
};

// device conversations: ports, the collection unit's protocol and the reads
constexpr BuiltinString kConversations[] = {
    {str::PortNotAvailable, " %s is not available"},
    {str::PortInUse, "Unable to open %s, is it already in use?"},
    {str::PortPermissionDenied,
     "Unable to open %s: permission denied. Serial ports may be used by members of %s; ask "
     "for your account to be added to it, then log out and log in again."},
    {str::PortOwnerGroup, "the group that owns the port"},
    {str::PortGroupName, "\"%s\""},
    {str::PortOpenFailed, "Unable to open port, error %d"},
    {str::SetCommStateError, "SetCommState Error"},
    {str::PortStatusOpen, "COM%d %d %s (%d)(%ld)"},
    {str::PortStatusClosed, "COM%d closed"},
    {str::ConnectionCable, "Cable"},
    {str::ConnectionRadio, "Radio"},
    {str::ConnectionModem, "Modem"},
    {str::ConnectionNetwork, "Network"},
    {str::NoConnection, "No Connection"},
    {str::ComPortName, "COM%d"},
    {str::PortNameWithDevice, "%s (%s)"},
    {str::NoPortName, "COM?"},
    {str::ProgressPercent, "%d%%"},
    {str::BadVariableOffset, "Internal error: Bad Var Offset"},
    {str::ChannelNumbersCorrupted, "CHANSTATS!"},
    {str::UnitNotAnswering,
     "The unit did not answer: trying again. Check the cable and that the unit is switched "
     "on."},
    {str::ReadCuTakesNoFile, "read-cu takes no file; give --out FILE"},
    {str::ReadCuNeedsValue, "read-cu: %s needs a value"},
    {str::ReadCuBadCode, "read-cu: --code needs a CU code from 1 to 65535"},
    {str::ReadCuBadPart, "read-cu: --part needs a number of readings from 1 to 65535"},
    {str::ReadCuBadConnection, "read-cu: --connection needs cable, radio, modem or network"},
    {str::ReadCuUnknownOption, "read-cu: unknown option '%s'"},
    {str::ReadCuNeedsPort, "read-cu needs --port DEVICE"},
    {str::ReadCuNeedsOut, "read-cu needs --out FILE"},
    {str::ReadCuConnectionNeedsCode, "read-cu: a %s connection needs --code N"},
    {str::ReadCuModemNeedsPhone, "read-cu: --connection modem needs --phone NUMBER"},
    {str::CannotWriteLog, "cannot write the log"},
    // the command line: interrupted reads, port and output reasons
    {str::ReadCuInterrupted, "read-cu: interrupted; the port was closed and nothing saved"},
    {str::AnotherUnitAnswered,
     "The collection unit %s answered, not the unit %s that was called: nothing is read."},
    {str::PortNotSerial, "Unable to open %s: it is not a serial port"},
    {str::PortOpenFailedBecause, "Unable to open %s: %s (error %d)"},
    {str::LogIncomplete, "warning: the log could not be written in full"},
};

// archiving: the question before another recording is replaced, and the reasons a
// copy failed (they follow "Cannot copy to DESTINATION: ")
constexpr BuiltinString kArchiving[] = {
    {str::ArchiveReplaceOtherRecording,
     "The archive already holds %s, which is not an earlier state of %s. Replace it?"},
    {str::ArchiveSourceMissing, "the file to copy is not there"},
    {str::ArchiveSourceUnreadable, "the file to copy cannot be read"},
    {str::ArchiveSameFolder, "that is the file itself (the archive folder is its own folder)"},
    {str::ArchiveFolderMissing, "the folder does not exist"},
    {str::ArchiveFolderIsAFile, "the folder is a file"},
    {str::ArchiveFolderInTheWay, "a folder of that name is in the way"},
    {str::ArchiveDiskFull, "the disk is full"},
    {str::ArchiveReadOnly, "the disk is read-only"},
    {str::ArchiveNoPermission, "no permission to write in the folder"},
    {str::ArchiveWriteFailed, "the copy could not be written"},
};

// --- the program's window: menus, tool bar, status bar, dialogs, and the messages the
// program composes ---

// menus
constexpr BuiltinString kMenus[] = {
    {str::MenuFile, "&File"},
    {str::MenuOpen, "&Open..."},
    {str::MenuClose, "&Close"},
    {str::MenuSave, "&Save"},
    {str::MenuSaveAsExport, "Save as / &Export..."},
    {str::MenuMerge, "&Merge..."},
    {str::MenuArchive, "&Archive..."},
    {str::MenuExit, "E&xit"},
    {str::MenuRead, "&Read"},
    {str::MenuReadCollectionUnit, "&Read Collection Unit"},
    {str::MenuReadXb, "&Read XB"},
    {str::MenuReadXc, "Rea&d XC"},
    {str::MenuDemonstrationMode, "&Demonstration mode"},
    {str::MenuSetup, "&Setup"},
    {str::MenuComPorts, "&Com Ports..."},
    {str::MenuRecorderTypes, "&Recorder Types..."},
    {str::MenuNameOptions, "&Name Options"},
    {str::MenuNameBySerialNumber, "Based on &Serial Number"},
    {str::MenuNameByProject, "Based on &Project Name"},
    {str::MenuNameByOperator, "Based on &Operator Name"},
    {str::MenuNameByDate, "Based on &Date"},
    {str::MenuNameByProjectAndDate, "Based on &Project &And Date"},
    {str::MenuNameBySerialAndDate, "Based on &Serial No. A&nd Date"},
    {str::MenuNameByProjectAndMonth, "Based on &Project and &Month"},
    {str::MenuChangeFont, "Change &Font..."},
    {str::MenuAverageReadings, "Average Readings..."},
    {str::MenuWindow, "&Window"},
    {str::MenuCascade, "&Cascade"},
    {str::MenuTile, "&Tile"},
    {str::MenuHelp, "&Help"},
    {str::MenuHelpTopics, "&Help Topics"},
    {str::MenuVersion, "&Version..."},
    {str::MenuView, "&View"},
    {str::MenuZoomIn, "Zoom &In"},
    {str::MenuZoomOut, "Zoom &Out"},
    {str::MenuAllData, "&All Data"},
    {str::MenuDefinedZoom, "&Defined Zoom"},
    {str::MenuBeginning, "&Beginning"},
    {str::MenuEnd, "&End"},
    {str::MenuChangeZone, "Change &Zone"},
    {str::MenuSelectChannels, "Select &Channels"},
    {str::MenuRecordsPerLine, "Records per &Line"},
    {str::MenuOneRecordPerLine, "&1 Record per Line"},
    {str::MenuNRecordsPerLine, "&%d Records per Line"},
    {str::MenuTenRecordsPerLine, "1&0 Records per Line"},
    {str::MenuTwelveRecordsPerLine, "1&2 Records per Line"},
    {str::MenuGraphLineWidth, "Graph Line &Width"},
    {str::MenuGrid, "&Grid"},
    {str::MenuScaling, "Sca&Ling"},
    {str::MenuRecordNumbers, "Record &Numbers"},
    {str::MenuShowOriginal, "Show Original"},
    {str::MenuShowSimulation, "Show Simulation"},
    {str::MenuShowBoth, "Show Both"},
    {str::MenuAnnotate, "&Annotate"},
    {str::MenuViews, "Vie&ws"},
    {str::MenuToolbar, "&Toolbar"},
    {str::MenuStatusBar, "&Status Bar"},
};

// the tool bar
constexpr BuiltinString kToolBar[] = {
    {str::ToolBarTitle, "Tool Bar"},
    {str::ToolRead, "Read"},
    {str::ToolNewZone, "New Zone"},
    {str::ToolSimulation, "Simulation"},
};

// tool tips and status-bar texts of the commands
constexpr BuiltinString kCommandTips[] = {
    {str::OpenTip, "Open an existing recording"},
    {str::SaveTip, "Save the active recording"},
    {str::DemonstrationModeTip, "Run the software without any recorders"},
    {str::HelpTopicsTip, "Help"},
    {str::ReadTip, "Read a recorder or collection unit"},
    {str::ZoomInTip, "Show half as many records round the listing"},
    {str::ZoomOutTip, "Show twice as many records"},
    {str::AllDataTip, "Show every record of the recording"},
    {str::DefinedZoomTip, "Show the records between two times"},
    {str::BeginningTip, "Go to the first record"},
    {str::EndTip, "Go to the last record"},
    {str::ChangeZoneTip, "Show the channels of the next zone"},
    {str::SelectChannelsTip, "Choose the zone, alarm delay and colour of each channel"},
    {str::RecordsPerLineTip, "List %d record(s) of each channel on a line"},
    {str::LineWidthTip, "Draw the graph\'s lines %d pixel(s) wide"},
    {str::GridTip, "Show or hide the graph\'s grid"},
    {str::ScalingTip, "Set the scale of the graph"},
    {str::RecordNumbersTip, "Show or hide the record numbers of the listing"},
    {str::ShowOriginalTip, "Show the recorded readings"},
    {str::ShowSimulationTip, "Show the readings smoothed over each channel\'s alarm delay"},
    {str::ShowBothTip, "Show the recorded and the smoothed readings"},
    {str::AnnotateTip, "Add an annotation to the data"},
    {str::ViewsTip, "Change the arrangement of the graph, listing and current readings"},
    {str::SimulationStepTip, "Step through original, simulated and both readings"},
    {str::ZoomStatus, "Zoom %s - %s"},
};

// the main window and its messages
constexpr BuiltinString kMainWindow[] = {
    {str::ApplicationTitle, "Vantor"},
    {str::AboutTitle, "About Vantor"},
    {str::AboutVersion, "Vantor\nVersion %s\nBuild date Nov 27 2003\n"},
    {str::AboutFreeMemory, "Free physical memory: %s KB\n"},
    {str::AboutFreeMemoryUnknown, "Free physical memory: unknown\n"},
    {str::NoProgramFile, "No collection-unit program file \"%s\" is installed"},
    {str::OpenFileFilters,
     "Vantor Files (*.vtd)|*.vtd|Vantor XA Files (*.xa)|*.xa|Vantor XC Files (*.xc)|*.xc|"
     "Vantor Vt1 Files (*.vt1)|*.vt1||"},
    {str::StopLiveQuestion, "Stop live recording this window?"},
    {str::SaveChangesQuestion, "Save changes to %s?"},
    {str::ListDamagedAndKept,
     "Cannot read %s: the file is damaged or not a list of this program. It is kept as %s, "
     "and the program goes on without it."},
    {str::ListDamagedAndLost,
     "Cannot read %s: the file is damaged or not a list of this program, and no copy of it "
     "could be kept. It will be replaced when the list is next saved."},
    {str::CommCancel, "Cancel"},
};

// dialogs
constexpr BuiltinString kWindowDialogs[] = {
    {str::AnnotateTitle, "Insert Annotation"},
    {str::AnnotationLabel, "Annotation:"},
    {str::AnnotateRecordLabel, "Annotate record number:"},
    {str::AnnotateTimeLabel, "Time"},
    {str::ArchiveCopyingTitle, "Copying file........."},
    {str::ArchiveTitle, "Archive Files"},
    {str::ArchiveFilesStored, "Files stored:"},
    {str::ArchiveFolderToCopyTo, "Folder to copy to:"},
    {str::ArchiveLastArchivedOn, "Last Archived on:"},
    {str::ArchiveCopyButton, "&Copy"},
    {str::ArchiveMoveButton, "&Move (Copy then delete)"},
    {str::ArchiveBrowseButton, "&Browse..."},
    {str::ArchiveDoneButton, "&Done"},
    {str::AverageTitle, "Average Readings"},
    {str::AverageNone, "No Averaging"},
    {str::Average5Minutes, "5 minutes"},
    {str::Average10Minutes, "10 minutes"},
    {str::Average20Minutes, "20 minutes"},
    {str::Average30Minutes, "30 minutes"},
    {str::Average1Hour, "1 Hour"},
    {str::Average2Hours, "2 Hour"},
    {str::Average4Hours, "4 Hour"},
    {str::Average6Hours, "6 Hours"},
    {str::Average12Hours, "12 Hours"},
    {str::ChannelSelectionTitle, "VANTOR Channel Selection"},
    {str::AlarmDelayLabel, "Alarm Delay"},
    {str::MinsLabel, "Mins"},
    {str::ZoneLabel, "Zone"},
    {str::SelectAllButton, "Select &All "},
    {str::DeselectAllButton, "&Deselect All"},
    {str::ColourButton, "&Colour"},
    {str::CommsTitle, "Communications Setup"},
    {str::XcPortLabel, "Com Port for XC Recorders"},
    {str::XbPortLabel, "Com Port for XB Recorders"},
    {str::CuPortLabel, "Main Com Port for Collection Units (via cable or radio) and \'Live PC\'"},
    {str::ModemPortLabel, "Com Port for Collection Units (via Modem)"},
    {str::NetworkPortCheck, "&Network Port"},
    {str::ChangeButton, "Change"},
    {str::DefaultButton, "&Default"},
    {str::ModemInitialisationLabel, "Modem Initialisation"},
    {str::CommsPriorityBox, "Comms priority"},
    {str::PriorityNormal, "Normal"},
    {str::PriorityHigh, "High"},
    {str::PriorityMaximum, "Maximum"},
    {str::PriorityLow, "Low"},
    {str::PortsBox, "Ports"},
    {str::DeviceHeading, "Device"},
    {str::UsbPortButton, "USB Port number"},
    {str::GraphScalingTitle, "Graph Scaling"},
    {str::AutomaticScaleCheck, "Automatic\n(best fit)"},
    {str::MergeFileFilters, "Vantor Files (*.%s);;Vantor XC Files (*.xc)"},
    {str::MissingRecordsTitle, "Missing Records"},
    {str::FillingInRecord, "Filling in record..."},
    {str::MissingRecordsWarning, "If cancelled, recording times from now on will be incorrect."},
    {str::ZoomStartCaption, "Set Start Time of Zoom:"},
    {str::ZoomEndCaption, "Set End Time of Zoom:"},
    {str::ShowOneDayButton, "Show One Day"},
    {str::CurrentTimeButton, "&Current Time"},
    {str::SecondsLabel, "Seconds"},
    {str::MinutesLabel, "Minutes"},
    {str::HoursLabel, "Hours"},
    {str::DayLabel, "Day"},
    {str::MonthLabel, "Month"},
    {str::YearLabel, "Year"},
    {str::WhichTypeTitle, "Which Type of Recorder?"},
    {str::XcRecorderChoice, "Vantor XC Recorder"},
    {str::XbRecorderChoice, "Vantor XB, Quill or PT100 Recorder"},
    {str::CollectionUnitChoice, "Vantor Collection Unit"},
    {str::LivePcChoice, "Vantor Live PC"},
    {str::XcButton, "XC"},
    {str::XbButton, "XB"},
    {str::CuButton, "CU"},
    {str::PcButton, "PC"},
    {str::WhichUnitsTitle, "Which Vantor Units do you wish to use?"},
    {str::XbRecordersCheck, "Vantor XB recorders"},
    {str::XcRecordersCheck, "Vantor XC recorders"},
    {str::CollectionUnitCheck, "Collection Unit with radio transmitters"},
    {str::LivePcCheck, "Radio transmitters recording live to the PC"},
};

// messages, questions and status texts the program composes
constexpr BuiltinString kProgramMessages[] = {
    {str::CannotZoomAnyMore, "Cannot zoom any more"},
    {str::StartTimeOutsideData, "Start time must be later than data start time"},
    {str::EndTimeOutsideData, "End time must be less than data end time"},
    {str::IncorrectFileName, "Incorrect File Name: %s"},
    {str::DiskFullUseArchive, "Disk Full, please use \'Archive\' to move some files"},
    {str::SavingStatus, "Saving %s"},
    {str::LiveDiskFull, "Disk full: first part of data discarded to make room"},
    {str::CannotOpenThisFile, "Cannot open this file"},
    {str::SaveShownDataQuestion,
     "The data has been changed. You will save the data shown on the screen, not the original "
     "data."},
    {str::NoChannelsSettingOne, "No channels set: setting to one"},
    {str::NextDueStatus, "Next due: %s (%ld sec)"},
    {str::ChannelReadout, "Chan %s %s"},
    {str::SaveFilterDocument, "Vantor File (*.vtd)|*.vtd"},
    {str::SaveFilterExports, "|CSV File (*.csv)|*.csv|Text File (*.txt)|*.txt||"},
};

// why a file could not be read
constexpr BuiltinString kFileReadErrors[] = {
    {str::FileDamagedIn, "The file is damaged or ends early (in its %s)."},
    {str::UnitRecordPart, "unit record"},
    {str::HeaderPart, "header"},
    {str::DisplaySettingsPart, "display settings"},
    {str::NoteListPart, "note list"},
    {str::AlarmListPart, "alarm list"},
    {str::WholeFilePart, "file"},
    {str::UnexpectedFileFormat, "Unexpected file format."},
    {str::FileCannotBeRead, "cannot be read"},
    {str::RecorderFileEndsEarlyIn, "The recorder file ends early (in its %s)."},
    {str::UnitPart, "unit part"},
    {str::DataHeaderPart, "data header"},
    {str::ReadingsPart, "readings"},
};

// Lines that add detail to a file failure. "File: %s" and "Reason: %s" each expect exactly one C
// string argument for their %s. The third entry has no placeholder, so it can be passed as the
// argument of another text's %s. As with every group, the order of these entries is discarded when
// kStrings is sorted by id.
constexpr BuiltinString kFileFailureDetails[] = {
    {str::FileNamed, "File: %s"},
    {str::SystemReason, "Reason: %s"},
    {str::FileEndsEarly, "the file ends early"},
};

// the help window
constexpr BuiltinString kHelpWindow[] = {
    {str::HelpWindowTitle, "Vantor Help"},
    {str::HelpBack, "&Back"},
    {str::HelpForward, "&Forward"},
    {str::HelpContents, "&Contents"},
    {str::HelpManualMissing,
     "The manual is not installed: help/index.html is neither in the App Directory nor in "
     "the program's share folder."},
};

// the set-up command
constexpr BuiltinString kSetUpCommand[] = {
    {str::SetUpCollectionUnit, "Set Up Collection Unit"},
};

// live PC recording
constexpr BuiltinString kLiveLink[] = {
    {str::NoLiveDocuments, "No Documents!"},
};

// the collection unit's program file and code type, and its radio tests
constexpr BuiltinString kCuProgramAndRadioTests[] = {
    {str::BadBinaryFile, "Bad binary file"},
    {str::SelectCodeType, "Select code type for CU"},
    {str::StandardCode, "Standard 32-channel code"},
    {str::HighPrecisionCode, "Special high-precision code (PT100 etc)"},
    {str::TestReceiversSending, "Test receivers: sending %d"},
    {str::TuneReceiversSending, "Tune receivers: sending AAh"},
    {str::TuneTransmitters, "Tune Transmitters: AA/sec:"},
    {str::TuneTransmittersCount, "Tune Transmitters: AA/sec: %d"},
};

// set-up files, and the command line's set-up, transmitter search and live recording
constexpr BuiltinString kSetupFilesAndCommands[] = {
    {str::SetupWordsPart, "printer settings"},
    {str::TransmitterListPart, "transmitter list"},
    {str::SetupNotSavedAgain,
     "There is no file dialog here: the set-up is not saved again (it came from %s)."},
    {str::CommandNeedsValue, "%s: %s needs a value"},
    {str::CommandNeedsOption, "%s needs %s"},
    {str::CommandUnknownOption, "%s: unknown option '%s'"},
    {str::CommandTakesNoFile, "%s takes no file argument"},
    {str::CommandInterrupted, "%s: interrupted; the port was closed"},
    {str::CommandBadSeconds, "%s: %s needs a number of seconds from 1 to %d"},
    {str::SetupCuNotSetUp, "setup-cu: the unit was not set up"},
    {str::LiveOutNeedsVtd, "live: --out needs a file NAME.vtd, with no other dot in NAME"},
    {str::SearchNoUnit, "search: no collection unit answered"},
    {str::LiveNotStarted, "live: no collection unit answered; nothing was recorded"},
    {str::StartLivePcTitle, "Start Live PC"},
};

// the command line's program upgrade
constexpr BuiltinString kUpgradeCommand[] = {
    {str::UpgradeCuBadModel,
     "upgrade-cu: --model needs 8 (the standard unit) or 16 (the 100-series unit)"},
    {str::UpgradeCuNoProgram, "upgrade-cu: %s: %s; nothing was sent to the unit"},
    {str::UpgradeCuProgramSize, "%s (%lld bytes; a program image has %d)"},
    {str::UpgradeCuNotUpgraded, "upgrade-cu: the unit did not take the new program"},
    {str::UpgradeCuNotSetUp,
     "upgrade-cu: the unit took the new program but was not set up; it needs a set-up "
     "(setup-cu) before it records again"},
};

// Button labels and a title for the printer simulation dialog, grouped with one command-line
// message. In the labels, "&" marks the following letter as the keyboard mnemonic, while "Stop"
// and "Clear" have none. CommandBadLineCount takes three arguments in order: two C strings (the
// command and the option) and an int upper bound. For example, passing a command, an option and 40
// yields "…needs a number of lines from 1 to 40". The argument types must match the %s, %s and %d
// in that order.
constexpr BuiltinString kPrinterSimulation[] = {
    {str::PrinterSimulationTitle, "Printer Simulation"},
    {str::PrinterStart, "&Start"},
    {str::PrinterStop, "Stop"},
    {str::PrinterPulse, "&Pulse"},
    {str::PrinterClear, "Clear"},
    {str::CommandBadLineCount, "%s: %s needs a number of lines from 1 to %d"},
};

// the command line's recorder set-up sheet
constexpr BuiltinString kRecorderSheetCommand[] = {
    {str::SetupFileForOtherKind,
     "The set-up file %s is for %s, not for %s; nothing was sent to the recorder"},
    {str::KindXbRecorder, "an XB recorder"},
    {str::KindXcRecorder, "an XC recorder"},
    {str::KindCollectionUnit, "a collection unit"},
    {str::BadRecorderStart,
     "--start \"%s\": give now, hour or a local time as YYYY-MM-DDTHH:MM:SS"},
};

// alarm paging by modem
constexpr BuiltinString kAlarmPaging[] = {
    {str::PagingCallingService, "Calling service %s"},
    {str::PagingAsciiRecipient, "Text Messaging %s"},
    {str::PagingTapRecipient, "TAP Text Messaging %s"},
    {str::AlarmSendSoon, "Alarm will be sent soon..."},
    {str::AlarmSendIn, "Alarm will be sent in < %d min"},
    {str::SendingAlarmTitle, "Sending alarm"},
    {str::ServiceProvidersTitle, "Service Providers for text messages and pagers"},
    {str::ServiceGroupAscii, "ASCII protocol"},
    {str::ServiceGroupTap, "TAP  protocol"},
    {str::ServiceGroupUcp, "UCP  protocol"},
    {str::PageNotAcknowledged, "The message service did not acknowledge the message"},
    {str::PageAcknowledged, "The message service acknowledged the message"},
};

// the station's alarm handling and automatic reading
constexpr BuiltinString kStationAlarms[] = {
    {str::AlarmSubject, "Alarm at %s"},
};

// the "Alarms" window, the automatic reading set-up and the automatic-modem window
constexpr BuiltinString kAutomaticReadingWindows[] = {
    {str::CannotFindFile, "Cannot find file"},
    {str::CannotOpenAlarmList, "Cannot open alarm list"},
    {str::AlarmListClear, "&Clear"},
    {str::AlarmListLoad, "&Load"},
    {str::AlarmListSave, "&Save"},
    {str::AutoReadSetupTitle, "Automatic Reading Setup"},
    {str::AutoReadModeNone, "N&o Automatic Reading"},
    {str::AutoReadModeUnits, "&Collection units request reads (alarm or timed) "},
    {str::AutoReadModePc, "&PC requests reads"},
    {str::AutoReadStartNow, "&Now"},
    {str::AutoReadRepeatEvery, "Repeat Every:"},
    {str::AutoReadHours, "hours"},
    {str::AutoReadPartOnly, "Read &Part of data only"},
    {str::AutoReadReadLast, "Read last"},
    {str::AutoReadRecords, "records"},
    {str::AutoReadRequestSetup, "Request &Setup after read"},
    {str::AutoReadAllowAccess, "&Allow other computers to access Vantor data via modem"},
    {str::MessageServiceNone, "&No message Service"},
    {str::MessageServiceAscii, "ASCII SMS Text"},
    {str::MessageServiceTap, "TAP  SMS Text"},
    {str::MessageServiceUcp, "UCP SMS Text"},
    {str::MessageServiceSpecial, "Special"},
    {str::MessageServiceNumberLabel, "Number for Message Service:"},
    {str::AlarmRecipientLabel, "Number for recipient of Alarm:"},
    {str::MessageServicesButton, "? Message Services"},
    {str::WatchdogNote,
     "Automatic reading is not protected: start the watchdog program so that Vantor is "
     "restarted if it stops."},
    {str::AutoReadWindowTitle, "Vantor AutoRead"},
    {str::AutoReadStartBox, "Start"},
    {str::MessageServiceBox, "Send alarms by"},
};

// alarms by e-mail and on the desktop
constexpr BuiltinString kAlarmMail[] = {
    {str::MailCannotConnect, "Cannot connect to the mail server %s: %s"},
    {str::MailSenderRefused, "The mail server refused the sender %s: %s"},
    {str::MailRecipientRefused, "The mail server refused the recipient %s: %s"},
    {str::MailLoginRefused, "The mail server did not accept the user name or password: %s"},
    {str::MailTlsFailed, "No secure connection to the mail server %s: %s"},
    {str::MailNotSent, "The e-mail could not be sent: %s"},
    {str::MailNotSetUp, "No mail server, sender or recipient is set for alarms"},
    {str::MailProjectLine, "Project: %s"},
    {str::MailFileLine, "File: %s"},
    {str::AlarmNotificationSummary, "Vantor alarm"},
    {str::AlarmNotificationValue, "Value: %s"},
};

// the window's unattended-monitoring commands
constexpr BuiltinString kMonitoringCommands[] = {
    {str::MenuAutomaticReading, "&Automatic Reading..."},
    {str::MenuAlarms, "&Alarms"},
    {str::MenuStartWatchdog, "Start &Watchdog"},
    {str::StartWatchdogTip, "Protect Automatic reading and Live PC with a watchdog program"},
    {str::MenuSetPassword, "Set &Password..."},
    {str::SetPasswordTip,
     "Set a password so that unauthorised users cannot change the settings of recorders or "
     "collection units."},
    {str::AlarmsTip, "Show the station's log of alarms and events"},
};

// Menu entries, a tool-bar label and tips for setting up and upgrading units and starting live
// recording on this PC. Two menu entries here put their mnemonic on the same letter ("&Set Up XB"
// and "&Set Up Collection Unit"). Any change to the mnemonics is only visible in the menu that
// shows them, not in this table. The tips are plain sentences with no placeholders, so callers
// pass no format arguments for them.
constexpr BuiltinString kUnitSetUpCommands[] = {
    {str::MenuSetUpXc, "Set &Up XC"},
    {str::MenuSetUpXb, "&Set Up XB"},
    {str::MenuSetUpCollectionUnit, "&Set Up Collection Unit"},
    {str::MenuUpgrade, "&Upgrade"},
    {str::MenuStartLivePc, "Start Live &PC"},
    {str::ToolSetup, "Setup"},
    {str::SetupTip, "Set up a recorder or collection unit"},
    {str::UpgradeTip, "Put a new program into a collection unit, then set it up"},
    {str::StartLivePcTip, "Record the transmitters live on this PC"},
};

// vantor-cli monitor, the station without a window
constexpr BuiltinString kMonitor[] = {
    {str::MonitorBadMode,
     "monitor: --mode takes 1 (the units call in) or 2 (the PC reads them on its schedule)"},
    {str::MonitorNeedsMode,
     "monitor: automatic reading is off (AutoRead \"enabled\" is 0): turn it on in the settings "
     "or give --mode 1 (the units call in) or --mode 2 (the PC reads them on its schedule)"},
    {str::MonitorNothingToWatch,
     "No connection is open for the units' calls: the collection-unit list has no unit, or none "
     "of their ports opened"},
    {str::MonitorWaitingForCalls, "Waiting for calls on %d connection(s)"},
    {str::MonitorNextReading, "Next reading at %s"},
    {str::MonitorStopped, "Monitoring stopped"},
    {str::MonitorRouteFailed, "The alarm was not sent by %s: %s"},
    {str::MonitorStarted, "Monitoring in mode %d (App Directory %s)"},
    {str::MonitorLastEvent, "%s; last event: %s"},
};

// the recorder set-up sheet in the window and its calibration dialogs
constexpr BuiltinString kRecorderSetupWindow[] = {
    {str::PleaseEnterSomeValues, "Please enter some values"},
    {str::BitValuesNotSuccessive, "Successive values must be not more than 1 bit apart"},
    {str::BitCalibrationTitle, "Calibration of recorder: bit values"},
    {str::Pt100CalibrationTitle, "Calibration of PT100 sensor"},
    {str::Pt100OffsetsText,
     "Enter calibration values in hundredths of a degree C (+ or -) to nearest 0.02C (e.g. -6 for "
     "-0.06C, or  192 for +1.92C). Maximum values allowed are +/- 250"},
    {str::UnusedPointsText, "use offset of 999 for unused points"},
    {str::FineCalibrationButton, "Fine Calibration"},
    {str::CoarseCalibrationButton, "Coarse Calibration"},
    {str::ExternalManuallySet, "External Sensors manually set"},
    {str::GeneralSettingsPageTitle, "General Settings"},
    {str::InternalSensorPageTitle, "Internal Sensor"},
    {str::ExternalSensorPageTitle, "External Sensor"},
    {str::DoorSensorPageTitle, "Door / Event Sensor"},
    {str::StartRecordingDataButton, "Start Recording Data"},
    {str::CalibrateButton, "&Cal"},
    {str::AlarmsWorkWith, "Alarms work with...."},
    {str::DoorEventChannel, "Door / event"},
    {str::ExternalLedsCheck, "External LEDs"},
    {str::ResponseTimeLabel, "Response Time"},
    {str::FrozenButton, "&Frozen"},
    {str::ChilledButton, "&Chilled"},
    {str::OtherLimitsButton, "&Other"},
    {str::NoAlarmsButton, "&No Alarms"},
    {str::AtRegularTimes, "At regular &Times"},
    {str::MaximumInPeriod, "Ma&ximum reached during period"},
    {str::MinimumInPeriod, "Minimu&m reached during period"},
    {str::PrintoutRequired, "Printout Required?"},
    {str::StopRecordingWhenFull, "&Stop Recording"},
    {str::OverwriteOldestData, "&Overwrite oldest data"},
    {str::StartOnTheHour, "On the &Hour"},
    {str::StartLaterButton, "&Later"},
    {str::WhichSensorsUsed, "Which sensors to be used...."},
    {str::TotalPeriodLabel, "Total period"},
    {str::CalibrationPointLabel, "Point %d"},
    {str::InternalSensorGroup, "Internal sensor"},
    {str::ExternalSensorGroup, "External sensor"},
    {str::LowMiddleTopHeadings, "Low bits|Middle bits|Top bits"},
    {str::PrinterReadingsLabel, "Readings printed"},
    {str::IntervalGroupLabel, "Recording interval"},
};

// the collection-unit set-up sheet and its save and restore page
constexpr BuiltinString kCuSetupSheet[] = {
    {str::SaveSetupTip, "Keep these settings in a file to set up a unit the same way later"},
    {str::RestoreSetupTip, "Take the settings from a file saved earlier"},
    {str::SaveRestorePageTitle, "Save and Restore Setups"},
    {str::SaveSetupButton, "&Save setup details to disk file"},
    {str::RestoreSetupButton, "&Restore setup details from disk file"},
    {str::SetPasswordButton, "Set &Password"},
    {str::PageDoneButton, "&Done"},
    {str::SetupFilesFilter, "SetUp Files (*.%s)"},
    {str::TransmitterListTip, "The transmitters of this unit: double click one to set it up"},
    {str::PrinterBarTip, "How many hours of the latest data the printer of the unit prints"},
    {str::AudibleAlarmsTip, "The unit beeps while a channel is in alarm"},
    {str::PrinterAttachedTip, "Tick when a printer is connected to the unit"},
    {str::GeneralPageTitle, "&General Setup"},
    {str::TransmitterPageTitle, "Set &Up Transmitter"},
    {str::AdvancedPageTitle, "&Advanced Settings"},
    {str::ReplaceSensorsTitle, "Change transmitter numbers"},
    {str::SameSerialAndType, "Two Channels have same serial number and same sensor type!"},
    {str::ReplaceSensorsPrint, "&Print"},
    {str::CuSerialNumberLabel, "Serial Number:"},
    {str::ReplaceSensorsHeader, "CU %s   %s"},
    {str::PrinterPeriodLabel, "P&rinter period:"},
    {str::AudibleAlarmsCheck, "&Audible Alarms"},
    {str::PrinterAttachedCheck, "&Printer attached to CU?"},
    {str::EditTransmitterButton, "Edit &Transmitter in List"},
    {str::ContinueButton, "&Continue"},
    {str::ZNumbersButton, "&Z numbers"},
    {str::StartRecordingButton, "&Start Recording Data"},
    {str::LiveRecordingAdvice,
     "The PC records the transmitters itself while the recording runs: keep it switched on, and "
     "start the watchdog from the Setup menu so that Vantor is restarted if it stops."},
    {str::ModemInstalledRadio, "This CU has a modem installed and I wish to use it"},
    {str::CallManuallyRadio, "This CU will always be downloaded manually"},
    {str::CallDailyRadio, "At fixed time each day"},
    {str::CallOnAlarmsRadio, "When alarms occur"},
    {str::CallDailyAndOnAlarmsRadio, "At fixed time and when alarms occur"},
    {str::CallTimeLabel, "Time of &daily call:"},
    {str::AnswerRingsLabel, "Rings before answering:\n( Use zero for no automatic answering )"},
    {str::ComputerNumberLabel, "Number of the &computer to call:"},
    {str::UnitPhoneLabel, "This CU's p&hone number:"},
    {str::MoreSettingsButton, "More Settings...."},
    {str::AsciiOutputBox, "ASCII data output"},
    {str::AsciiOutputNone, "None"},
    {str::AsciiOutputEverySecond, "Every second"},
    {str::AsciiOutputEveryMinute, "Every minute"},
    {str::GsmOrNetworkCheck, "GSM modem or Network Card Fitted"},
    {str::OversightServiceCheck, "Use the Vantor 'Oversight Service'"},
};

// Joins any number of BuiltinString arrays into one std::array sorted by id, and can run entirely
// at compile time. Each array is taken by reference, so its length N is deduced per argument. The
// result's size is the fold (N + ...): for groups of 14, 6 and 13 entries it is 33. That fold over
// an empty pack is ill-formed, so at least one group must be passed. C++ arrays cannot have length
// zero, so every group contributes at least one entry. The function needs std::copy and std::sort
// to be usable in constant expressions, which holds from C++20.
template <std::size_t... N>
constexpr auto sortedByNumber(const BuiltinString (&... groups)[N]) {
    // The {} value-initializes every slot before the copies overwrite it. A constant expression
    // may not read an uninitialized object, so this gives the sort only initialized elements to
    // compare and move. It also needs BuiltinString to be default-constructible and
    // copy-assignable.
    std::array<BuiltinString, (N + ...)> all{};
    // out always points at the next free slot. The comma fold below copies the groups one after
    // another in argument order, and stores back into out the end iterator that each std::copy
    // returns. For groups of 14 and 6 entries, the first copy fills slots 0 to 13 and leaves out
    // at begin+14. The second fills slots 14 to 19 and leaves out at end. Because the array's size
    // is the sum of the lengths, the last copy ends exactly at all.end() and never writes past it.
    auto out = all.begin();
    ((out = std::copy(std::begin(groups), std::end(groups), out)), ...);
    // Orders the entries by ascending id, comparing only the id member with operator<, so the
    // texts play no part in the order. std::sort is not stable, so two entries with equal ids
    // could come out in either order. The order is fully fixed only because numbersAreUnique rules
    // out equal ids. For the same reason, the order in which groups are passed to this function
    // has no effect on the result.
    std::sort(all.begin(), all.end(),
              [](const BuiltinString& a, const BuiltinString& b) { return a.id < b.id; });
    // Returns the filled, sorted array by value. When called from the constexpr initializer of
    // kStrings, the whole build happens during compilation and no work is left for program start.
    return all;
}

// the transmitter search page of the collection-unit sheet and its dialogs
constexpr BuiltinString kSearchPage[] = {
    {str::SearchPageTitle, "Search for &Transmitters"},
    {str::SearchButtonLabel, "&Search"},
    {str::ReloadButtonLabel, "&Reload"},
    {str::ClearButtonLabel, "&Clear"},
    {str::EditButtonLabel, "&Edit"},
    {str::DeleteButtonLabel, "&Delete"},
    {str::UnallocateButtonLabel, "Un&Allocate"},
    {str::AddButtonLabel, "&Add"},
    {str::RenumberButtonLabel, "Re&Number"},
    {str::NoneFound, "0 Found"},
    {str::RenumberSensorsTitle, "Renumber Sensors"},
    {str::RenumberUpToLabel, "Renumber sensors &up to number"},
    {str::ClearListTitle, "Clear List of Sensors"},
    {str::ClearForClarity, "Clear list list for &clarity"},
    {str::ClearPermanently, "&Permanently delete sensors from database"},
    {str::ClearCancelButton, " Cancel (don't clear)"},
    {str::TransmitterListNotDeleted,
     "The transmitter list file could not be deleted, so the list was not cleared."},
    {str::ReloadTip, "Reload the list of transmitters from disk"},
    {str::ClearListTip, "Clear the list of transmitters"},
    {str::EditTransmitterTip, "Edit the selected transmitter"},
    {str::DeleteTransmittersTip, "Delete the selected transmitters from the list"},
    {str::UnallocateTip, "Remove the channel allocations from all transmitters"},
    {str::AddTransmitterTip, "Add a transmitter by hand"},
    {str::RenumberTip, "Give the listed transmitters channels in the order shown"},
    {str::DeleteListPermanentlyQuestion,
     "All transmitters will be deleted from the database for good\n"
     "(a copy of the list is kept in vt.bsn).\nAre you sure?"},
};

// the connection and installer dialogs
constexpr BuiltinString kConnectionAndInstallerDialogs[] = {
    {str::CollectionUnitsTitle, "Collection Units"},
    {str::ConnectByCable, "By Direct &Cable"},
    {str::ConnectByRadio, "By &Radio"},
    {str::ConnectByModem, "Via &Modem"},
    {str::ConnectByExtraPort, "&Additional COM port"},
    {str::ReadPartOfDataOnly, "Read &Part of data only"},
    {str::AddUpdateUnit, "&Add / Update Unit"},
    {str::DeleteUnitFromList, "&Delete Unit from List"},
    {str::AtLeastOneUnit,
     "Must be at least one unit in the list. Add a new one before deleting this one."},
    {str::UpdateListQuestion, "Do you wish to update the list?"},
    {str::SaveConnectionQuestion, "Do you wish to save this change to communication method?"},
    {str::DetailsUpdated, "Details updated."},
    {str::NewCuProjectName, "NewCU"},
    {str::ModemConnectionTitle, "Modem connection"},
    {str::ModemInstalledQuestion, "This CU has a modem installed. Do you wish to use it now?"},
    {str::UseModemChoice, "Make the connection using the modem"},
    {str::CableThisTimeChoice, "Connect this time by direct cable"},
    {str::AlwaysModemCheck, "Always use the modem (don't ask this again)"},
    {str::SelectCodeTypeTitle, "Select code type for CU"},
    {str::OperationalModeTitle, "Operational Mode"},
    {str::StandardModeChoice, "&Standard Mode"},
    {str::TestModeChoice, "&Test Mode"},
    {str::RepeatersLabel, "Repeaters"},
    {str::AllRepeatsChoice, "&All repeats + Original"},
    {str::FirstRepeatChoice, "&1st. repeat only"},
    {str::RepeatsOnlyChoice, "&Repeats only"},
    {str::OriginalOnlyChoice, "&Original only"},
    {str::EepromDelayLabel, "EEprom delay"},
    {str::TxDelayLabel, "TX delay"},
    {str::TestCuRepButton, "Test CU/Rep"},
    {str::TestRecorderTitle, "Test Recorder"},
    {str::CharactersButton, "Characters"},
    {str::ReceiversButton, "Receivers"},
    {str::TransmittersButton, "Transmitters"},
    {str::BothButton, "Both"},
    {str::MenuModifyList, "Modify &List"},
    {str::PhoneNumberLabel, "&Phone number"},
    {str::PortNameLabel, "P&ort name"},
    {str::IntegerOutOfRange, "Please enter an integer between %d and %d."},
};

// the summary window
constexpr BuiltinString kSummaryWindow[] = {
    {str::MenuSummary, "&Summary"},
    {str::SummaryEventsLabel, "Events List for this zone:"},
    {str::SummaryChannelsLabel, "Summary of channels in this zone:"},
    {str::SummaryPeriodLabel, "Period:"},
    {str::SummaryRecordCountLabel, "Number of Records:"},
    {str::SummaryProjectLabel, "Project:"},
    {str::SummaryOperatorLabel, "Operator:"},
    {str::SummaryDialOutLabel, "Dial out#:"},
    {str::SummaryDialInLabel, "Dial in#:"},
    {str::SummaryChansButton, "Chans"},
    {str::SummaryChangeZoneLabel, "Change zone"},
    {str::SummaryPrintButton, "Print Summary"},
    {str::SummaryClearEventsButton, "Clear events"},
    {str::SummaryStartLabel, "Start:"},
    {str::SummaryEndLabel, "End:"},
};

// printing the graph and the listing, on paper and into PDF files
constexpr BuiltinString kPrintCommands[] = {
    {str::MenuPrintGraph, "Print &Graph"},     {str::MenuPrintListing, "Print &Listing"},
    {str::MenuPreviewGraph, "Pre&View Graph"}, {str::MenuPreviewListing, "Pr&eview List"},
    {str::MenuPrintToPdf, "Print to P&DF..."}, {str::PrintToPdfTitle, "Print to PDF"},
    {str::PdfOfGraph, "The &graph"},           {str::PdfOfListing, "The &listing"},
    {str::PdfFileFilter, "PDF files (*.pdf)"},
};

// live values for other programs
constexpr BuiltinString kLiveSharing[] = {
    {str::MenuShareLiveValues, "Share &Live Values"},
    {str::LiveValuesServiceFailed, "DDE Service failed to start. Error: %d"},
    {str::LiveValuesServiceError, "D-Bus error %s: %s"},
    {str::LiveValuesBrokerFailed, "The live values are not sent to the MQTT broker: %s"},
};

// publishing live values to an MQTT broker
constexpr BuiltinString kMqtt[] = {
    {str::MqttBadUrl,
     "The MQTT broker's URL \"%s\" is not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"},
    {str::MqttNotStarted, "MQTT: the client could not be set up (%s)"},
    {str::MqttPublishing, "Publishing the live values to %s"},
};

// the graph's printed report
constexpr BuiltinString kGraphReport[] = {
    {str::GraphReportMaker, "Vantor "},
    {str::GraphOrAllHeading, "(Graph/All)"},
    {str::LegendLineSample, "--------("},
    {str::FileTimesArrow, "    -> "},
};

// The single table that builtinStrings exposes, built during compilation because of constexpr.
// Each group defined above is passed here. A group left out of this call would still compile, but
// none of its texts would appear in the table. Every group must be declared before this line for
// the call to see it. The comments between arguments only arrange the list for readers. Since
// sorting by unique ids discards the argument order, groups can be listed in any order without
// changing the table.
constexpr auto kStrings = sortedByNumber(
    // the program's window
    kMenus, kToolBar, kCommandTips, kMainWindow, kWindowDialogs, kProgramMessages, kFileReadErrors,
    kFileFailureDetails, kHelpWindow,
    // the rest of the program
    kFiles, kMerging, kTextExport, kColumnHeadings, kShell, kPasswordAndWatchdog,
    kSerialPortAndModem, kLinkErrors, kUnitListDialog, kDownload, kUnitSetup, kLiveCollection,
    kSensorsAndSearch, kRecorders, kXbRecorder, kRecorderPrintout, kAlarmKinds, kAlarmViews,
    kViewsAndPrinting, kChannelSelection, kSetupSheets, kTransmitterSetup, kDialogs, kConversations,
    kArchiving, kSetUpCommand, kLiveLink, kCuProgramAndRadioTests, kSetupFilesAndCommands,
    kUpgradeCommand, kPrinterSimulation, kRecorderSheetCommand, kPasswordDialogAndHalt,
    kAlarmPaging, kStationAlarms, kAutomaticReadingWindows, kAlarmMail, kMonitoringCommands,
    kMonitor,
    // the transmitter search page
    kSearchPage,
    // the connection and installer dialogs
    kConnectionAndInstallerDialogs,
    // the collection-unit set-up sheet
    kCuSetupSheet,
    // the recorder set-up sheet
    kRecorderSetupWindow,
    // the transmitter page
    kTransmitterPage,
    // the set-up commands of the window
    kUnitSetUpCommands,
    // the summary window
    kSummaryWindow,
    // printing
    kPrintCommands,
    // live values for other programs
    kLiveSharing,
    // publishing live values to an MQTT broker
    kMqtt,
    // the graph's printed report
    kGraphReport);

// Checks that no id occurs twice in the sorted table. Sorting places equal ids next to each other,
// so one linear pass comparing each entry with its neighbour finds any duplicate. For example, if
// two groups both held an entry with the same id, they would sit side by side after sorting.
// adjacent_find would then stop at the first of the pair, and the function would return false.
// kStrings cannot be empty, so the pass always has at least one entry to examine.
constexpr bool numbersAreUnique() {
    // adjacent_find returns kStrings.end() only when no neighbouring pair satisfies the predicate,
    // which here means every id differs from the next.
    return std::adjacent_find(kStrings.begin(), kStrings.end(),
                              [](const BuiltinString& a, const BuiltinString& b) {
                                  // Only the ids are compared. Two entries with different ids but
                                  // the same text pass the check, and several texts above are
                                  // identical ("&Done", "&Clear", "Zone %d").
                                  return a.id == b.id;
                              }) == kStrings.end();
}
// Turns a repeated id into a compile error instead of an ambiguous table. Without this check, a
// search for that id in the sorted table could hit whichever of the pair std::sort happened to
// leave first. The check covers only repeats among the entries listed here.
static_assert(numbersAreUnique(), "two texts share one number");

}  // namespace

// Gives callers read-only access to the whole table: every entry in ascending id order, with each
// id present at most once. Because the entries are sorted and unique, callers can find an id by
// binary search, for example with std::lower_bound on the id member. kStrings has static storage
// duration, so the returned span stays valid for the whole run of the program, including after
// this function returns.
std::span<const BuiltinString> builtinStrings() {
    // The const std::array converts implicitly to std::span<const BuiltinString>, which refers to
    // the array's own storage and its full length. No entries are copied.
    return kStrings;
}

}  // namespace vantor
