/*
 * Gives each of the program's texts a named integer that is its number in the string table,
 * grouped by the part of the program that shows it; code passes the name to loadString, or to
 * formatString, which also fills the text's placeholders. Every constant is inline constexpr, so
 * each is one compile-time value shared by every file that includes the header, with nothing to
 * define elsewhere. A heading may give the range its group draws from, but numbers within a group
 * need not be consecutive or ascending, and several groups mix numbers from different thousands.
 */
#pragma once

// Numbers of the program's texts in the string table, so that code writes
// loadString(str::CorruptedData). A protocol or file operation that fails returns the
// negated number of the text that describes the failure (-str::NoResponse).
namespace vantor::str {

// files and documents
inline constexpr int InsufficientMemory = 20012;
// InsufficientMemory, this and CorruptedData take 20012 to 20014 in a row, but the group's next
// numbers jump to the 61000s, so a group is not one range.
inline constexpr int NoEndOfDataMarked = 20013;
inline constexpr int CorruptedData = 20014;
// Numbers inside a group need not ascend: this 61239 comes before the 61226 and 61227 of the next
// two lines.
inline constexpr int PeriodZero = 61239;
inline constexpr int InvalidRecorderReading = 61226;
inline constexpr int InsufficientDataToDisplay = 61227;
// Back in the 20000s after three 61000s numbers; each constant stands alone, so its place in the
// list says nothing of its value.
inline constexpr int DataAppearsMissing = 20155;
// SaveDataFileTitle and OpenDataFileTitle take 25 and 26, far below the other numbers of this
// group.
inline constexpr int SaveDataFileTitle = 25;
inline constexpr int OpenDataFileTitle = 26;
// CannotSaveFile 61295 and CannotOpenFile 61233 follow the titles, again with the larger number
// first.
inline constexpr int CannotSaveFile = 61295;
inline constexpr int CannotOpenFile = 61233;
inline constexpr int FileError = 20039;
// If a failing file operation reports this text it returns -20215, and negating that again gives
// the number to look up.
inline constexpr int FileNotFound = 20215;
// CannotCopyTo 20093 is one below ProjectOperatorHeading's 20094 and two below RecordingEvery's
// 20095 in the export group.
inline constexpr int CannotCopyTo = 20093;

// merging recordings
inline constexpr int MergeFilesTitle = 82;
// The six merge texts run from 82 to 87 without a gap, in the order listed here.
inline constexpr int MergePeriodsDoNotCoincide = 83;
inline constexpr int FileAlreadyMerged = 84;
inline constexpr int MergeIntervalLonger = 85;
inline constexpr int MergeIntervalShorter = 86;
inline constexpr int TooManyChannelsToMerge = 87;

// text export
inline constexpr int RecorderSerialHeading = 20047;
// The export texts mix 20000s numbers with 116 and 121; nothing in this header ties a text's
// number to its group.
inline constexpr int ProjectOperatorHeading = 20094;
inline constexpr int PhoneNumbersHeading = 121;
inline constexpr int RecordingEvery = 20095;
// MinsSecsFormat's 20126 lies inside the run 20124 to 20128 of the set-up sheets' duration formats
// further down, between DaysHoursFormat and MinutesFormat.
inline constexpr int MinsSecsFormat = 20126;
inline constexpr int ReadingsStart = 20097;
inline constexpr int ReadingsFinish = 20098;
inline constexpr int ZoneFormat = 116;
inline constexpr int ReadingsStored = 20102;
inline constexpr int RecordHeading = 20104;
// EndOfDataFooter 20056 is smaller than the ReadingsStored and RecordHeading numbers above it, so
// the list is not sorted by value.
inline constexpr int EndOfDataFooter = 20056;
inline constexpr int NoAlarmsExceeded = 20045;
// ListOfEvents 20219 sits beside ReceivedHeading's 20218 and SelectLineFirst's 20220, which belong
// to other groups.
inline constexpr int ListOfEvents = 20219;

// column headings shared by exports, lists and reports
inline constexpr int SerialNoHeading = 35;
// SerialNoHeading, this and the three after it take 35 to 39; the run resumes at 41 with
// ColourHeading and ends at 45.
inline constexpr int TypeHeading = 36;
inline constexpr int ValueHeading = 37;
inline constexpr int HighHeading = 38;
inline constexpr int LowHeading = 39;
inline constexpr int ColourHeading = 41;
inline constexpr int ChanHeading = 42;
inline constexpr int DescriptionHeading = 43;
inline constexpr int ZoneHeading = 44;
inline constexpr int DelayHeading = 45;
// UntilHeading and DurationHeading leave the two-digit run for 104 and 109, and the last four
// headings use 20000s numbers.
inline constexpr int UntilHeading = 104;
inline constexpr int DurationHeading = 109;
inline constexpr int StartingHeading = 20067;
inline constexpr int MaxHeading = 20112;
inline constexpr int MinHeading = 20113;
// AverageHeading's 20153 falls between LivePcDataCollection's 20152 and SetupClearsStoredData's
// 20154.
inline constexpr int AverageHeading = 20153;

// application shell
inline constexpr int SetPcTimeTitle = 20000;
inline constexpr int HelpNeedsInternetExplorer = 122;
// ShowSimulationOnly, ShowOriginalValues and ShowSimAndOriginal take 20148, 20149 and 20150 in
// that order.
inline constexpr int ShowSimulationOnly = 20148;
inline constexpr int ShowOriginalValues = 20149;
inline constexpr int ShowSimAndOriginal = 20150;
// PressF1ForHelp's 57345 is the only number of the shell group in the 50000s; it is an ordinary
// int like the rest.
inline constexpr int PressF1ForHelp = 57345;

// access password and watchdog
inline constexpr int IncorrectPassword = 61310;
// IncorrectPassword is 61310 and this one 61309, so the pair counts down where it is listed.
inline constexpr int NewPasswordTwice = 61309;
// The two watchdog texts also run backwards, 80 then 79, while CannotFindWatchdog takes 20166.
inline constexpr int WatchdogAlreadyRunning = 80;
inline constexpr int RestartUnderWatchdog = 79;
// CannotFindWatchdog's 20166 sits between CannotOpenAutoRadioPort's 20165 and the alarm kind
// 20167.
inline constexpr int CannotFindWatchdog = 20166;

// serial port and modem
inline constexpr int CancelReadingAllUnits = 61232;
// AutoReadingTitle and AutoModemTitle take 20160 and 20161, just after ModemNotInitialised's 20159
// a few lines down.
inline constexpr int AutoReadingTitle = 20160;
inline constexpr int AutoModemTitle = 20161;
inline constexpr int ConnectionTo = 20053;
inline constexpr int SettingModem = 20158;
inline constexpr int ModemNotInitialised = 20159;
// CannotFindReceiver's 21 is the only two-digit number of this group.
inline constexpr int CannotFindReceiver = 21;
inline constexpr int PleaseWait = 20074;
inline constexpr int TryingToConnect = 61240;
inline constexpr int NotSuccessfulContinue = 61256;

// collection-unit link: errors returned as negative numbers
inline constexpr int Error = 20003;
// The numbers of this group are the ones a failing link call hands back negated: a data-block
// failure returns -20018, and negating it gives 20018 for the lookup.
inline constexpr int DataBlockError = 20018;
inline constexpr int MissingBlocks = 20019;
inline constexpr int IncorrectBlockNumber = 20020;
inline constexpr int IncorrectDataSize = 20021;
// NoResponse is the header's own example: the call returns -str::NoResponse, that is -20023, and
// the caller negates it to show the text.
inline constexpr int NoResponse = 20023;
inline constexpr int BadResponse = 20025;
inline constexpr int NoGood = 20034;
// ConnectionAbandoned's 20046 lies well past the 20003 to 20034 of the rest, yet it too comes back
// negated.
inline constexpr int ConnectionAbandoned = 20046;

// collection-unit list dialog
inline constexpr int UnitsBefore1000NotRead = 20196;
// RemovePowerForCable's 113 sits beside UnitsBefore1000NotRead's 20196 in the same dialog group.
inline constexpr int RemovePowerForCable = 113;

// collection-unit download
inline constexpr int RecordProgress = 20008;
// SettingsBlockProgress 20137 and RecordProgress 20008 are far apart although listed together;
// CallingUnit, three lines on, is 20136.
inline constexpr int SettingsBlockProgress = 20137;
inline constexpr int ReadCollectionUnitTitle = 20193;
inline constexpr int GettingSettingsFromUnit = 67;
inline constexpr int CallingUnit = 20136;
// The three program-version texts are 93, 34 and 88, in no numeric order.
inline constexpr int CuProgramMismatch = 93;
inline constexpr int CuNeedsUpgrade = 34;
inline constexpr int CuProgramNewerThanPc = 88;
inline constexpr int DataPacketsCount = 20139;
inline constexpr int RecordsCount = 20140;
inline constexpr int RecorderTimeFaulty = 94;
inline constexpr int TooMuchMissingData = 92;
inline constexpr int CuClockFaulty = 76;
// UnitTimeBehindPc and UnitTimeAheadOfPc are the consecutive pair 18 and 19, the lowest numbers of
// this group.
inline constexpr int UnitTimeBehindPc = 18;
inline constexpr int UnitTimeAheadOfPc = 19;

// collection-unit set-up and program upgrade
inline constexpr int CancelSetup = 66;
// Set-up texts span 11 to 61298; SetupClearsStoredData's 20154 sits next to DataAppearsMissing's
// 20155 in the file group.
inline constexpr int SetupClearsStoredData = 20154;
inline constexpr int SetupOk = 61223;
inline constexpr int TextsTooLong = 22;
inline constexpr int SendingSettings = 61241;
inline constexpr int CuCodeVersion = 89;
inline constexpr int Cu100CodeVersion = 114;
inline constexpr int UpgradeByRadioWarning = 81;
inline constexpr int UpgradeOverwritesProgram = 20141;
inline constexpr int UpgradeProgramTitle = 68;
inline constexpr int SendingNewProgram = 61298;
inline constexpr int UnitCopyingData = 11;

// live PC data collection
inline constexpr int LivePcDataCollection = 20152;
// CancelAutomaticReading's 20174 sits between SaveSetupForLater's 20173 and SearchingFound's
// 20176.
inline constexpr int CancelAutomaticReading = 20174;

// sensors and transmitter search
inline constexpr int DoorOpen = 20085;
inline constexpr int DoorClosed = 20086;
// SearchTip's 40051 is one of the few 40000s numbers; the other search texts use 20176 to 20179.
inline constexpr int SearchTip = 40051;
inline constexpr int SearchButton = 20178;
inline constexpr int StopSearchButton = 20179;
// SearchingFound 20176 and StoppedSearchFound 20177 come after the two buttons' 20178 and 20179 in
// the list but before them in value.
inline constexpr int SearchingFound = 20176;
inline constexpr int StoppedSearchFound = 20177;
inline constexpr int UnallocateAllQuestion = 61257;
inline constexpr int ClearListQuestion = 127;

// standalone recorders
inline constexpr int GettingSettings = 61242;
// RecorderNotRead 61220, NoDataInRecorder 61221 and RecorderDateIncorrect 61222 form a run of
// values though other lines separate them in the list.
inline constexpr int RecorderNotRead = 61220;
inline constexpr int CalibrationTableInaccurate = 125;
inline constexpr int CollectingRecords = 20120;
inline constexpr int NoDataInRecorder = 61221;
inline constexpr int SendingSetupAndSensorData = 9;
inline constexpr int SendingCalibration = 61243;
inline constexpr int RecorderDateIncorrect = 61222;
// DataNotVerified's 20156 continues DataAppearsMissing's 20155 from the file group, and
// PortsAreTheSame takes 20157.
inline constexpr int DataNotVerified = 20156;
inline constexpr int SetupXcTitle = 20195;
inline constexpr int RecorderConnectHelp = 20132;
// BadCalibration through CannotOpenComport take 31200 to 31205 in a row.
inline constexpr int BadCalibration = 31200;
inline constexpr int TooManyPrinterStrings = 31201;
inline constexpr int SetupStringsTooLong = 31202;
inline constexpr int PrinterStringsTooLong = 31203;
inline constexpr int RecordsSoFar = 31204;
inline constexpr int CannotOpenComport = 31205;
// RecorderReadInterrupted 31290 and RecorderNotSetUp 31293 bracket MenuReadXb and MenuReadXc,
// 31291 and 31292, in the menus group far below.
inline constexpr int RecorderReadInterrupted = 31290;
inline constexpr int RecorderNotSetUp = 31293;

// the XB recorder
inline constexpr int SetupXbTitle = 31230;

// texts printed by an XB recorder
inline constexpr int PrintSerialLabel = 20190;
// The printed labels take 20181 to 20191 but not in list order: PrintSerialLabel's 20190 comes
// first.
inline constexpr int PrintAlarmsLabel = 20181;
inline constexpr int PrintDelayLabel = 20182;
inline constexpr int PrintNameLabel = 20183;
inline constexpr int PrintMinMaxLabel = 20187;
inline constexpr int PrintPeriodLabel = 20188;
inline constexpr int PrintEndOfData = 20191;
// The month texts run from 49 to 60 without a gap, so month m counted from 0 for January has text
// MonthJan + m: March, m = 2, is 51.
inline constexpr int MonthJan = 49;
inline constexpr int MonthFeb = 50;
inline constexpr int MonthMar = 51;
inline constexpr int MonthApr = 52;
inline constexpr int MonthMay = 53;
inline constexpr int MonthJun = 54;
inline constexpr int MonthJul = 55;
inline constexpr int MonthAug = 56;
inline constexpr int MonthSep = 57;
inline constexpr int MonthOct = 58;
inline constexpr int MonthNov = 59;
inline constexpr int MonthDec = 60;
// PrintAboveRange, PrintBelowRange and PrintCentury continue the month run as 61, 62 and 63.
inline constexpr int PrintAboveRange = 61;
inline constexpr int PrintBelowRange = 62;
inline constexpr int PrintCentury = 63;
inline constexpr int Mins = 20108;
inline constexpr int Secs = 20109;

// alarms: kinds (an alarm's kind is the number of its text)
inline constexpr int ChannelAlarm = 20167;
// An alarm's kind is its text's number, so a timer-event alarm carries kind 20168 and showing its
// kind is one loadString call on it.
inline constexpr int TimerEvent = 20168;
inline constexpr int FailedReading = 20169;
// The six kinds mix 20167 to 20169 with 96, 107 and 112, so no single range holds every kind.
inline constexpr int AllSignalsLost = 96;
inline constexpr int RepeaterLost = 107;
// TestEvent's 112 belongs to a run from 109 to 119 whose numbers are spread over many groups of
// this header.
inline constexpr int TestEvent = 112;

// alarms: list window, scheduler and current readings
inline constexpr int FilesHeading = 61245;
// The four headings of this group take 61245, 111, 20218 and 110 in list order.
inline constexpr int ProjectHeading = 111;
inline constexpr int ReceivedHeading = 20218;
inline constexpr int AcknowledgedHeading = 110;
// AlarmsTitle 61251 and TooManyPagesToPrint 61252 are neighbours in value though far apart in the
// list.
inline constexpr int AlarmsTitle = 61251;
inline constexpr int TimeNow = 20133;
inline constexpr int CannotInitializeNetworkPort = 20221;
inline constexpr int CannotOpenAutoRadioPort = 20165;
inline constexpr int CannotInitialiseModem = 20164;
inline constexpr int StopAutomaticOrLive = 20214;
inline constexpr int NoChannelsInZone = 100;
inline constexpr int LiveZoneNextDue = 101;
inline constexpr int ClickToCancelAlarm = 102;
inline constexpr int AlarmForMinutes = 115;
// AcknowledgeAlarmOn's 97 sits next to AllSignalsLost's 96 among the alarm kinds above.
inline constexpr int AcknowledgeAlarmOn = 97;

// graph, listing, summary and printing
inline constexpr int GraphRoomTooSmall = 118;
inline constexpr int CannotExpandGraph = 61225;
// ListingEndOfData's 20105 follows RecordHeading's 20104 from the export group in value.
inline constexpr int ListingEndOfData = 20105;
inline constexpr int SummaryZoneTitle = 117;
inline constexpr int HighAlarmHeading = 61299;
inline constexpr int LowAlarmHeading = 61307;
inline constexpr int CalibrationsHeading = 20216;
inline constexpr int PaperTooNarrowForGraph = 119;
inline constexpr int DiskFileLabel = 20048;
inline constexpr int OperatorLabel = 20110;
inline constexpr int AtTimeHeading = 20217;
inline constexpr int FileTimesLabel = 20114;
inline constexpr int GraphTimesLabel = 20115;
inline constexpr int IntervalLabel = 20118;
inline constexpr int PaperTooNarrowForListing = 27;
inline constexpr int TooManyPagesToPrint = 61252;
// PageNumber's 20123 lies just below DaysFormat's 20124 in the set-up sheets group.
inline constexpr int PageNumber = 20123;

// channel selection
inline constexpr int SelectAllChannelsTip = 61279;
// The selection tips take 61279 and 61266, then 29, 31 and 28; neither the pair nor the trio
// ascends.
inline constexpr int DeselectAllChannelsTip = 61266;
inline constexpr int ChangeColourTip = 29;
inline constexpr int AdjustDelayTip = 31;
inline constexpr int ChannelListTip = 28;
inline constexpr int SelectLineFirst = 20220;

// set-up sheets
inline constexpr int DaysFormat = 20124;
// DaysFormat to HoursMinutesFormat take 20124 to 20128 except 20126, which is MinsSecsFormat in
// the export group.
inline constexpr int DaysHoursFormat = 20125;
inline constexpr int MinutesFormat = 20127;
inline constexpr int HoursMinutesFormat = 20128;
inline constexpr int NoChannelsSet = 20049;
inline constexpr int CriticalAlarmRequired = 123;
// ConfirmSendSettings' 17 sits just below the unit-time pair 18 and 19 of the download group.
inline constexpr int ConfirmSendSettings = 17;
inline constexpr int SaveSetupForLater = 20173;
inline constexpr int EraseOldDataQuestion = 78;
inline constexpr int SettingsCorrectTip = 74;
inline constexpr int PrinterPeriodTip = 61289;
inline constexpr int PrintListingInsteadOfGraph = 40007;
// The three sensor-settings texts take 5, 6 and 7 in a row.
inline constexpr int InternalSensorSettings = 5;
inline constexpr int ExternalSensorSettings = 6;
inline constexpr int DoorSensorSettings = 7;
inline constexpr int PageDoneTip = 73;

// transmitter set-up and alarm limits
inline constexpr int TransmitterDoneTip = 72;
// FrozenPresetTip and ChilledPresetTip take 61263 and 61264, and SpecialPresetTip a few lines on
// continues with 61265.
inline constexpr int FrozenPresetTip = 61263;
inline constexpr int ChilledPresetTip = 61264;
inline constexpr int AlarmDelayTip = 61260;
inline constexpr int DragLimitsTip = 61304;
inline constexpr int DescriptionRequired = 70;
inline constexpr int ChangeSerialWarning = 61217;
inline constexpr int AboveHighBandTip = 61261;
inline constexpr int BelowLowBandTip = 61262;
inline constexpr int SpecialPresetTip = 61265;
inline constexpr int NoAlarmsPresetTip = 61280;
// CriticalAlarmTip's 595 starts a run that AudibleAlarmsTip 596 and PrinterAttachedTip 597
// continue in the save and restore group.
inline constexpr int CriticalAlarmTip = 595;

// the transmitter page's controls and its type dialog (numbers 31840..31869)
inline constexpr int FrozenPreset = 31840;
// This group stays inside its stated 31840..31869: the controls take 31840 to 31853 in list order.
inline constexpr int ChilledPreset = 31841;
inline constexpr int SpecialPreset = 31842;
inline constexpr int NonePreset = 31843;
inline constexpr int DontUseSensor = 31844;
inline constexpr int ZoneChoice = 31845;
inline constexpr int CriticalAlarmCheck = 31846;
inline constexpr int ChangeSerialButton = 31847;
inline constexpr int TransmitterDoneButton = 31848;
inline constexpr int DescriptionLabel = 31849;
inline constexpr int SerialNumberLabel = 31850;
inline constexpr int ChannelLabel = 31851;
inline constexpr int AlarmDelayEditLabel = 31852;
inline constexpr int TransmitterTypeTitle = 31853;
// the sixteen type choices, in type-code order
inline constexpr int TypeChoiceNotUsed = 31854;
// The sixteen type choices take 31854 to 31869 without a gap, so the choice at place k of the
// type-code order, counting from 0, is TypeChoiceNotUsed + k: TypeChoiceLow at place 3 is 31857.
inline constexpr int TypeChoiceInternal = 31855;
inline constexpr int TypeChoiceExtraLow = 31856;
inline constexpr int TypeChoiceLow = 31857;
inline constexpr int TypeChoiceInternalMed = 31858;
inline constexpr int TypeChoiceMed = 31859;
inline constexpr int TypeChoiceHigh = 31860;
inline constexpr int TypeChoiceExtraHigh = 31861;
inline constexpr int TypeChoiceOldLow = 31862;
inline constexpr int TypeChoiceOldMed = 31863;
inline constexpr int TypeChoiceHumidity = 31864;
inline constexpr int TypeChoicePressure = 31865;
inline constexpr int TypeChoiceVoltage = 31866;
inline constexpr int TypeChoiceCount = 31867;
inline constexpr int TypeChoiceDoor = 31868;
// TypeChoicePt100's 31869 is the last number of the group's range.
inline constexpr int TypeChoicePt100 = 31869;

// communication, unit and time dialogs
inline constexpr int PortsAreTheSame = 20157;
// UsbPortAt 131 and NoUsbPorts 130 are listed in the reverse of their numeric order.
inline constexpr int UsbPortAt = 131;
inline constexpr int NoUsbPorts = 130;
inline constexpr int WelcomeTitle = 47;
inline constexpr int ChooseOneUnitType = 46;
// ValuesNotAscending and TemperatureGapTooLarge are 12 and 13 in a row.
inline constexpr int ValuesNotAscending = 12;
inline constexpr int TemperatureGapTooLarge = 13;
inline constexpr int SetStartingTimeTitle = 20001;
inline constexpr int Later = 20122;
inline constexpr int StartTimeInPast = 61234;
inline constexpr int StartDelayTooLarge = 61224;

// device conversations: ports, the collection unit's protocol and the reads
// (numbers 30000..30199)
inline constexpr int PortNotAvailable = 30000;
// The port texts start the 30000..30199 range at 30000 and run without a gap to UnitNotAnswering
// at 30020.
inline constexpr int PortInUse = 30001;
inline constexpr int PortPermissionDenied = 30002;
inline constexpr int PortOwnerGroup = 30003;
inline constexpr int PortGroupName = 30004;
inline constexpr int PortOpenFailed = 30005;
inline constexpr int SetCommStateError = 30006;
inline constexpr int PortStatusOpen = 30007;
inline constexpr int PortStatusClosed = 30008;
inline constexpr int ConnectionCable = 30009;
inline constexpr int ConnectionRadio = 30010;
inline constexpr int ConnectionModem = 30011;
inline constexpr int ConnectionNetwork = 30012;
inline constexpr int NoConnection = 30013;
inline constexpr int ComPortName = 30014;
inline constexpr int PortNameWithDevice = 30015;
inline constexpr int NoPortName = 30016;
inline constexpr int ProgressPercent = 30017;
inline constexpr int BadVariableOffset = 30018;
inline constexpr int ChannelNumbersCorrupted = 30019;
inline constexpr int UnitNotAnswering = 30020;
// The read-command texts restart at 30040 and run to CannotWriteLog at 30050.
inline constexpr int ReadCuTakesNoFile = 30040;
inline constexpr int ReadCuNeedsValue = 30041;
inline constexpr int ReadCuBadCode = 30042;
inline constexpr int ReadCuBadPart = 30043;
inline constexpr int ReadCuBadConnection = 30044;
inline constexpr int ReadCuUnknownOption = 30045;
inline constexpr int ReadCuNeedsPort = 30046;
inline constexpr int ReadCuNeedsOut = 30047;
inline constexpr int ReadCuConnectionNeedsCode = 30048;
inline constexpr int ReadCuModemNeedsPhone = 30049;
inline constexpr int CannotWriteLog = 30050;

// the command line: interrupted reads, port and output reasons (30100..30149)
inline constexpr int ReadCuInterrupted = 30100;
// The interrupted-read reasons take 30100 to 30104, inside the 30100..30149 the heading gives.
inline constexpr int AnotherUnitAnswered = 30101;
inline constexpr int PortNotSerial = 30102;
inline constexpr int PortOpenFailedBecause = 30103;
inline constexpr int LogIncomplete = 30104;

// archiving: replacing another recording, and why a copy failed (30150..30199)
inline constexpr int ArchiveReplaceOtherRecording = 30150;
// The archive reasons run from 30150 to 30160 in list order, within 30150..30199.
inline constexpr int ArchiveSourceMissing = 30151;
inline constexpr int ArchiveSourceUnreadable = 30152;
inline constexpr int ArchiveSameFolder = 30153;
inline constexpr int ArchiveFolderMissing = 30154;
inline constexpr int ArchiveFolderIsAFile = 30155;
inline constexpr int ArchiveFolderInTheWay = 30156;
inline constexpr int ArchiveDiskFull = 30157;
inline constexpr int ArchiveReadOnly = 30158;
inline constexpr int ArchiveNoPermission = 30159;
inline constexpr int ArchiveWriteFailed = 30160;

// --- the program's window: menus, tool bar, status bar, dialogs, and the messages the
// program composes (30200..30999) ---

// menus
inline constexpr int MenuFile = 30200;
// The menu texts run up from MenuFile's 30200, one number per line, to MenuStatusBar's 30254,
// except MenuReadXb and MenuReadXc.
inline constexpr int MenuOpen = 30201;
inline constexpr int MenuClose = 30202;
inline constexpr int MenuSave = 30203;
inline constexpr int MenuSaveAsExport = 30204;
inline constexpr int MenuMerge = 30205;
inline constexpr int MenuArchive = 30206;
inline constexpr int MenuExit = 30207;
inline constexpr int MenuRead = 30208;
inline constexpr int MenuReadCollectionUnit = 30209;
// MenuReadXb 31291 and MenuReadXc 31292 lie outside this block's 30200..30999, so the block's
// stated range does not cover every menu text.
inline constexpr int MenuReadXb = 31291;
inline constexpr int MenuReadXc = 31292;
inline constexpr int MenuDemonstrationMode = 30210;
inline constexpr int MenuSetup = 30211;
inline constexpr int MenuComPorts = 30212;
inline constexpr int MenuRecorderTypes = 30213;
inline constexpr int MenuNameOptions = 30214;
inline constexpr int MenuNameBySerialNumber = 30215;
inline constexpr int MenuNameByProject = 30216;
inline constexpr int MenuNameByOperator = 30217;
inline constexpr int MenuNameByDate = 30218;
inline constexpr int MenuNameByProjectAndDate = 30219;
inline constexpr int MenuNameBySerialAndDate = 30220;
inline constexpr int MenuNameByProjectAndMonth = 30221;
inline constexpr int MenuChangeFont = 30222;
inline constexpr int MenuAverageReadings = 30223;
inline constexpr int MenuWindow = 30224;
inline constexpr int MenuCascade = 30225;
inline constexpr int MenuTile = 30226;
inline constexpr int MenuHelp = 30227;
inline constexpr int MenuHelpTopics = 30228;
inline constexpr int MenuVersion = 30229;
inline constexpr int MenuView = 30230;
inline constexpr int MenuZoomIn = 30231;
inline constexpr int MenuZoomOut = 30232;
inline constexpr int MenuAllData = 30233;
inline constexpr int MenuDefinedZoom = 30234;
inline constexpr int MenuBeginning = 30235;
inline constexpr int MenuEnd = 30236;
inline constexpr int MenuChangeZone = 30237;
inline constexpr int MenuSelectChannels = 30238;
inline constexpr int MenuRecordsPerLine = 30239;
inline constexpr int MenuOneRecordPerLine = 30240;
// MenuOneRecordPerLine to MenuTwelveRecordsPerLine take 30240 to 30243, one per choice in list
// order.
inline constexpr int MenuNRecordsPerLine = 30241;
inline constexpr int MenuTenRecordsPerLine = 30242;
inline constexpr int MenuTwelveRecordsPerLine = 30243;
inline constexpr int MenuGraphLineWidth = 30244;
inline constexpr int MenuGrid = 30245;
inline constexpr int MenuScaling = 30246;
inline constexpr int MenuRecordNumbers = 30247;
inline constexpr int MenuShowOriginal = 30248;
inline constexpr int MenuShowSimulation = 30249;
inline constexpr int MenuShowBoth = 30250;
inline constexpr int MenuAnnotate = 30251;
inline constexpr int MenuViews = 30252;
inline constexpr int MenuToolbar = 30253;
inline constexpr int MenuStatusBar = 30254;

// the tool bar
inline constexpr int ToolBarTitle = 30260;
inline constexpr int ToolRead = 30261;
inline constexpr int ToolNewZone = 30262;
inline constexpr int ToolSimulation = 30263;

// tool tips and status-bar texts of the commands
inline constexpr int OpenTip = 30300;
// The command tips take 30300 to 30323 in list order; ZoomStatus then jumps to 30330.
inline constexpr int SaveTip = 30301;
inline constexpr int DemonstrationModeTip = 30302;
inline constexpr int HelpTopicsTip = 30303;
inline constexpr int ReadTip = 30304;
inline constexpr int ZoomInTip = 30305;
inline constexpr int ZoomOutTip = 30306;
inline constexpr int AllDataTip = 30307;
inline constexpr int DefinedZoomTip = 30308;
inline constexpr int BeginningTip = 30309;
inline constexpr int EndTip = 30310;
inline constexpr int ChangeZoneTip = 30311;
inline constexpr int SelectChannelsTip = 30312;
inline constexpr int RecordsPerLineTip = 30313;
inline constexpr int LineWidthTip = 30314;
inline constexpr int GridTip = 30315;
inline constexpr int ScalingTip = 30316;
inline constexpr int RecordNumbersTip = 30317;
inline constexpr int ShowOriginalTip = 30318;
inline constexpr int ShowSimulationTip = 30319;
inline constexpr int ShowBothTip = 30320;
inline constexpr int AnnotateTip = 30321;
inline constexpr int ViewsTip = 30322;
inline constexpr int SimulationStepTip = 30323;
inline constexpr int ZoomStatus = 30330;

// the main window and its messages
inline constexpr int ApplicationTitle = 30400;
// The main window's texts take 30400 to 30410 and then CommCancel's 30413.
inline constexpr int AboutTitle = 30401;
inline constexpr int AboutVersion = 30402;
inline constexpr int AboutFreeMemory = 30403;
inline constexpr int AboutFreeMemoryUnknown = 30404;
inline constexpr int NoProgramFile = 30405;
inline constexpr int OpenFileFilters = 30406;
inline constexpr int StopLiveQuestion = 30407;
inline constexpr int SaveChangesQuestion = 30408;
inline constexpr int ListDamagedAndKept = 30409;
inline constexpr int ListDamagedAndLost = 30410;
// CommCancel's 30413 sits in the same block as the main window's messages, three above
// ListDamagedAndLost.
inline constexpr int CommCancel = 30413;

// dialogs
inline constexpr int AnnotateTitle = 30500;
// The dialogs' texts go up from 30500 in blocks that begin at 30500, 30510, 30520 and so on, one
// block per dialog.
inline constexpr int AnnotationLabel = 30501;
inline constexpr int AnnotateRecordLabel = 30502;
inline constexpr int AnnotateTimeLabel = 30503;
inline constexpr int ArchiveCopyingTitle = 30510;
inline constexpr int ArchiveTitle = 30511;
inline constexpr int ArchiveFilesStored = 30512;
inline constexpr int ArchiveFolderToCopyTo = 30513;
inline constexpr int ArchiveLastArchivedOn = 30514;
inline constexpr int ArchiveCopyButton = 30515;
inline constexpr int ArchiveMoveButton = 30516;
inline constexpr int ArchiveBrowseButton = 30517;
inline constexpr int ArchiveDoneButton = 30518;
inline constexpr int AverageTitle = 30520;
// The ten averaging choices take 30521 to 30530 in list order, so the choice at place k, counting
// AverageNone as 0, is AverageNone + k: Average1Hour at place 5 is 30526.
inline constexpr int AverageNone = 30521;
inline constexpr int Average5Minutes = 30522;
inline constexpr int Average10Minutes = 30523;
inline constexpr int Average20Minutes = 30524;
inline constexpr int Average30Minutes = 30525;
inline constexpr int Average1Hour = 30526;
inline constexpr int Average2Hours = 30527;
inline constexpr int Average4Hours = 30528;
inline constexpr int Average6Hours = 30529;
inline constexpr int Average12Hours = 30530;
inline constexpr int ChannelSelectionTitle = 30540;
inline constexpr int AlarmDelayLabel = 30541;
inline constexpr int MinsLabel = 30542;
inline constexpr int ZoneLabel = 30543;
inline constexpr int SelectAllButton = 30544;
inline constexpr int DeselectAllButton = 30545;
inline constexpr int ColourButton = 30546;
inline constexpr int CommsTitle = 30550;
inline constexpr int XcPortLabel = 30551;
inline constexpr int XbPortLabel = 30552;
inline constexpr int CuPortLabel = 30553;
inline constexpr int ModemPortLabel = 30554;
inline constexpr int NetworkPortCheck = 30555;
inline constexpr int ChangeButton = 30556;
inline constexpr int DefaultButton = 30557;
inline constexpr int ModemInitialisationLabel = 30558;
inline constexpr int CommsPriorityBox = 30559;
// The priority choices take 30560 to 30563 in the listed order Normal, High, Maximum, Low.
inline constexpr int PriorityNormal = 30560;
inline constexpr int PriorityHigh = 30561;
inline constexpr int PriorityMaximum = 30562;
inline constexpr int PriorityLow = 30563;
inline constexpr int PortsBox = 30564;
inline constexpr int DeviceHeading = 30565;
inline constexpr int UsbPortButton = 30566;
inline constexpr int GraphScalingTitle = 30570;
inline constexpr int AutomaticScaleCheck = 30571;
inline constexpr int MergeFileFilters = 30575;
inline constexpr int MissingRecordsTitle = 30580;
inline constexpr int FillingInRecord = 30581;
inline constexpr int MissingRecordsWarning = 30582;
inline constexpr int ZoomStartCaption = 30590;
inline constexpr int ZoomEndCaption = 30591;
inline constexpr int ShowOneDayButton = 30592;
inline constexpr int CurrentTimeButton = 30593;
inline constexpr int SecondsLabel = 30594;
inline constexpr int MinutesLabel = 30595;
inline constexpr int HoursLabel = 30596;
inline constexpr int DayLabel = 30597;
inline constexpr int MonthLabel = 30598;
inline constexpr int YearLabel = 30599;
inline constexpr int WhichTypeTitle = 30600;
// The type choices take 30601 to 30604 and their buttons 30605 to 30608, both in the order Xc, Xb,
// collection unit, PC.
inline constexpr int XcRecorderChoice = 30601;
inline constexpr int XbRecorderChoice = 30602;
inline constexpr int CollectionUnitChoice = 30603;
inline constexpr int LivePcChoice = 30604;
inline constexpr int XcButton = 30605;
inline constexpr int XbButton = 30606;
inline constexpr int CuButton = 30607;
inline constexpr int PcButton = 30608;
inline constexpr int WhichUnitsTitle = 30610;
// The unit checks list Xb before Xc, 30611 then 30612, the reverse of the choices above.
inline constexpr int XbRecordersCheck = 30611;
inline constexpr int XcRecordersCheck = 30612;
inline constexpr int CollectionUnitCheck = 30613;
inline constexpr int LivePcCheck = 30614;

// messages, questions and status texts the program composes
inline constexpr int CannotZoomAnyMore = 30700;
// The composed messages take 30700 to 30713 in list order.
inline constexpr int StartTimeOutsideData = 30701;
inline constexpr int EndTimeOutsideData = 30702;
inline constexpr int IncorrectFileName = 30703;
inline constexpr int DiskFullUseArchive = 30704;
inline constexpr int SavingStatus = 30705;
inline constexpr int LiveDiskFull = 30706;
inline constexpr int CannotOpenThisFile = 30707;
inline constexpr int SaveShownDataQuestion = 30708;
inline constexpr int NoChannelsSettingOne = 30709;
inline constexpr int NextDueStatus = 30710;
inline constexpr int ChannelReadout = 30711;
inline constexpr int SaveFilterDocument = 30712;
inline constexpr int SaveFilterExports = 30713;

// why a file could not be read
inline constexpr int FileDamagedIn = 30720;
// The part names take 30721 to 30726 after FileDamagedIn's 30720; the recorder-file texts restart
// at 30730.
inline constexpr int UnitRecordPart = 30721;
inline constexpr int HeaderPart = 30722;
inline constexpr int DisplaySettingsPart = 30723;
inline constexpr int NoteListPart = 30724;
inline constexpr int AlarmListPart = 30725;
inline constexpr int WholeFilePart = 30726;
inline constexpr int UnexpectedFileFormat = 30727;
inline constexpr int FileCannotBeRead = 30728;
// RecorderFileEndsEarlyIn's 30730 is followed by its own part names, 30731 to 30733.
inline constexpr int RecorderFileEndsEarlyIn = 30730;
inline constexpr int UnitPart = 30731;
inline constexpr int DataHeaderPart = 30732;
inline constexpr int ReadingsPart = 30733;

// which file a failure concerns, and the system's reason for it
inline constexpr int FileNamed = 30900;
// FileNamed, SystemReason and FileEndsEarly take 30900 to 30902, after the help window's range in
// value but before it in the list.
inline constexpr int SystemReason = 30901;
inline constexpr int FileEndsEarly = 30902;

// the help window (numbers 30800..30899)
inline constexpr int HelpWindowTitle = 30800;
// The help texts take 30800 to 30804, inside both their own range and the window block's
// 30200..30999.
inline constexpr int HelpBack = 30801;
inline constexpr int HelpForward = 30802;
inline constexpr int HelpContents = 30803;
inline constexpr int HelpManualMissing = 30804;

// live PC recording (numbers 31050..31099)
inline constexpr int NoLiveDocuments = 31050;

// the set-up command's text, the title of its conversation
inline constexpr int SetUpCollectionUnit = 40063;

// the collection unit's program file and code type, and its radio tests
// (numbers 31000..31049)
inline constexpr int BadBinaryFile = 31000;
// The code-type and radio-test texts take 31000 to 31007 in list order.
inline constexpr int SelectCodeType = 31001;
inline constexpr int StandardCode = 31002;
inline constexpr int HighPrecisionCode = 31003;
inline constexpr int TestReceiversSending = 31004;
inline constexpr int TuneReceiversSending = 31005;
inline constexpr int TuneTransmitters = 31006;
inline constexpr int TuneTransmittersCount = 31007;
// set-up files, and the command line's set-up, transmitter search and live recording
// (numbers 31100..31149)
inline constexpr int SetupWordsPart = 31100;
// The set-up and command texts take 31100 to 31113 without a gap.
inline constexpr int TransmitterListPart = 31101;
inline constexpr int SetupNotSavedAgain = 31102;
inline constexpr int CommandNeedsValue = 31103;
inline constexpr int CommandNeedsOption = 31104;
inline constexpr int CommandUnknownOption = 31105;
inline constexpr int CommandTakesNoFile = 31106;
inline constexpr int CommandInterrupted = 31107;
inline constexpr int CommandBadSeconds = 31108;
inline constexpr int SetupCuNotSetUp = 31109;
inline constexpr int LiveOutNeedsVtd = 31110;
inline constexpr int SearchNoUnit = 31111;
inline constexpr int LiveNotStarted = 31112;
inline constexpr int StartLivePcTitle = 31113;

// the command line's program upgrade (numbers 31150..31169)
inline constexpr int UpgradeCuBadModel = 31150;
// The upgrade-command texts take 31150 to 31154 of their 31150..31169.
inline constexpr int UpgradeCuNoProgram = 31151;
inline constexpr int UpgradeCuProgramSize = 31152;
inline constexpr int UpgradeCuNotUpgraded = 31153;
inline constexpr int UpgradeCuNotSetUp = 31154;

// the printer simulation, its window and its command (numbers 31210..31229)
inline constexpr int PrinterSimulationTitle = 31210;
// The printer texts take 31210 to 31215, the last of them a command-line text.
inline constexpr int PrinterStart = 31211;
inline constexpr int PrinterStop = 31212;
inline constexpr int PrinterPulse = 31213;
inline constexpr int PrinterClear = 31214;
inline constexpr int CommandBadLineCount = 31215;

// the command line's recorder set-up sheet (numbers 31270..31289)
inline constexpr int SetupFileForOtherKind = 31270;
// The three kind names take 31271 to 31273, between SetupFileForOtherKind and BadRecorderStart.
inline constexpr int KindXbRecorder = 31271;
inline constexpr int KindXcRecorder = 31272;
inline constexpr int KindCollectionUnit = 31273;
inline constexpr int BadRecorderStart = 31274;

// the password dialog, Halt and the demonstration set-up (numbers 31430..31459)
inline constexpr int PasswordTitle = 31430;
// The password texts take 31430 to 31436, inside the heading's 31430..31459.
inline constexpr int PasswordLabel = 31431;
inline constexpr int NewPasswordLabel = 31432;
inline constexpr int PasswordAgainLabel = 31433;
inline constexpr int PasswordNewButton = 31434;
inline constexpr int PasswordNote = 31435;
inline constexpr int HaltQuestion = 31436;

// alarm paging by modem (numbers 31400..31429)
inline constexpr int PagingCallingService = 31400;
// The paging texts take 31400 to 31411 in list order, so this group's numbers come before the
// password group's in value though after it in the list.
inline constexpr int PagingAsciiRecipient = 31401;
inline constexpr int PagingTapRecipient = 31402;
inline constexpr int AlarmSendSoon = 31403;
inline constexpr int AlarmSendIn = 31404;
inline constexpr int SendingAlarmTitle = 31405;
inline constexpr int ServiceProvidersTitle = 31406;
inline constexpr int ServiceGroupAscii = 31407;
inline constexpr int ServiceGroupTap = 31408;
inline constexpr int ServiceGroupUcp = 31409;
inline constexpr int PageNotAcknowledged = 31410;
inline constexpr int PageAcknowledged = 31411;

// the station's alarm handling and automatic reading (numbers 31500..31539)
inline constexpr int AlarmSubject = 31500;

// the "Alarms" window, the automatic reading set-up and the automatic-modem window
// (numbers 31580..31619)
inline constexpr int CannotFindFile = 31580;
// The alarm-list and automatic-reading texts take 31580 to 31608 without a gap.
inline constexpr int CannotOpenAlarmList = 31581;
inline constexpr int AlarmListClear = 31582;
inline constexpr int AlarmListLoad = 31583;
inline constexpr int AlarmListSave = 31584;
inline constexpr int AutoReadSetupTitle = 31585;
inline constexpr int AutoReadModeNone = 31586;
inline constexpr int AutoReadModeUnits = 31587;
inline constexpr int AutoReadModePc = 31588;
inline constexpr int AutoReadStartNow = 31589;
inline constexpr int AutoReadRepeatEvery = 31590;
inline constexpr int AutoReadHours = 31591;
inline constexpr int AutoReadPartOnly = 31592;
inline constexpr int AutoReadReadLast = 31593;
inline constexpr int AutoReadRecords = 31594;
inline constexpr int AutoReadRequestSetup = 31595;
inline constexpr int AutoReadAllowAccess = 31596;
// The five message-service choices take 31597 to 31601 in list order, so the choice at place k,
// counting MessageServiceNone as 0, is MessageServiceNone + k.
inline constexpr int MessageServiceNone = 31597;
inline constexpr int MessageServiceAscii = 31598;
inline constexpr int MessageServiceTap = 31599;
inline constexpr int MessageServiceUcp = 31600;
inline constexpr int MessageServiceSpecial = 31601;
inline constexpr int MessageServiceNumberLabel = 31602;
inline constexpr int AlarmRecipientLabel = 31603;
inline constexpr int MessageServicesButton = 31604;
inline constexpr int WatchdogNote = 31605;
inline constexpr int AutoReadWindowTitle = 31606;
inline constexpr int AutoReadStartBox = 31607;
inline constexpr int MessageServiceBox = 31608;

// alarms by e-mail and on the desktop (numbers 31540..31579)
inline constexpr int MailCannotConnect = 31540;
// The mail texts take 31540 to 31550; this group, listed after the 31580 group, holds the smaller
// numbers.
inline constexpr int MailSenderRefused = 31541;
inline constexpr int MailRecipientRefused = 31542;
inline constexpr int MailLoginRefused = 31543;
inline constexpr int MailTlsFailed = 31544;
inline constexpr int MailNotSent = 31545;
inline constexpr int MailNotSetUp = 31546;
inline constexpr int MailProjectLine = 31547;
inline constexpr int MailFileLine = 31548;
inline constexpr int AlarmNotificationSummary = 31549;
inline constexpr int AlarmNotificationValue = 31550;

// the window's unattended-monitoring commands (numbers 31700..31739)
inline constexpr int MenuAutomaticReading = 31700;
// The unattended-monitoring commands take 31700 to 31706.
inline constexpr int MenuAlarms = 31701;
inline constexpr int MenuStartWatchdog = 31702;
inline constexpr int StartWatchdogTip = 31703;
inline constexpr int AlarmsTip = 31704;
inline constexpr int MenuSetPassword = 31705;
inline constexpr int SetPasswordTip = 31706;

// the set-up commands of the window
inline constexpr int MenuSetUpXc = 31950;
// The set-up commands take 31950 to 31958, just past the connection dialogs' 31910..31949.
inline constexpr int MenuSetUpXb = 31951;
inline constexpr int MenuSetUpCollectionUnit = 31952;
inline constexpr int MenuUpgrade = 31953;
inline constexpr int MenuStartLivePc = 31954;
inline constexpr int ToolSetup = 31955;
inline constexpr int SetupTip = 31956;
inline constexpr int UpgradeTip = 31957;
inline constexpr int StartLivePcTip = 31958;

// vantor-cli monitor, the station without a window (numbers 31660..31699)
inline constexpr int MonitorBadMode = 31660;
// The monitor texts take 31660 to 31668 in list order.
inline constexpr int MonitorNeedsMode = 31661;
inline constexpr int MonitorNothingToWatch = 31662;
inline constexpr int MonitorWaitingForCalls = 31663;
inline constexpr int MonitorNextReading = 31664;
inline constexpr int MonitorStopped = 31665;
inline constexpr int MonitorRouteFailed = 31666;
inline constexpr int MonitorStarted = 31667;
inline constexpr int MonitorLastEvent = 31668;

// the transmitter search page of the collection-unit sheet and its dialogs
// (numbers 31800..31839, with the numbered tips and questions of the page)
inline constexpr int SearchPageTitle = 31800;
// The search page's labels take 31800 to 31816; its tips and the question after them use 61000s
// numbers, as the heading allows.
inline constexpr int SearchButtonLabel = 31801;
inline constexpr int ReloadButtonLabel = 31802;
inline constexpr int ClearButtonLabel = 31803;
inline constexpr int EditButtonLabel = 31804;
inline constexpr int DeleteButtonLabel = 31805;
inline constexpr int UnallocateButtonLabel = 31806;
inline constexpr int AddButtonLabel = 31807;
inline constexpr int RenumberButtonLabel = 31808;
inline constexpr int NoneFound = 31809;
inline constexpr int RenumberSensorsTitle = 31810;
inline constexpr int RenumberUpToLabel = 31811;
inline constexpr int ClearListTitle = 31812;
inline constexpr int ClearForClarity = 31813;
inline constexpr int ClearPermanently = 31814;
inline constexpr int ClearCancelButton = 31815;
inline constexpr int TransmitterListNotDeleted = 31816;
// ReloadTip's 61293 and the tips after it follow no order: 61269, 61268, 61292, 61270, 61271,
// 61291.
inline constexpr int ReloadTip = 61293;
inline constexpr int ClearListTip = 61269;
inline constexpr int EditTransmitterTip = 61268;
inline constexpr int DeleteTransmittersTip = 61292;
inline constexpr int UnallocateTip = 61270;
inline constexpr int AddTransmitterTip = 61271;
inline constexpr int RenumberTip = 61291;
// DeleteListPermanentlyQuestion's 61218 lies between ChangeSerialWarning's 61217 and
// RecorderNotRead's 61220 elsewhere in this header.
inline constexpr int DeleteListPermanentlyQuestion = 61218;
// the connection and installer dialogs (numbers 31910..31949)
inline constexpr int CollectionUnitsTitle = 31910;
// The ranges 31800..31839, 31840..31869, 31870..31909 and 31910..31949 of the sheets and dialogs
// meet end to end, so together they cover 31800 to 31949.
inline constexpr int ConnectByCable = 31911;
inline constexpr int ConnectByRadio = 31912;
inline constexpr int ConnectByModem = 31913;
inline constexpr int ConnectByExtraPort = 31914;
inline constexpr int ReadPartOfDataOnly = 31915;
inline constexpr int AddUpdateUnit = 31916;
inline constexpr int DeleteUnitFromList = 31917;
inline constexpr int AtLeastOneUnit = 31918;
inline constexpr int UpdateListQuestion = 31919;
inline constexpr int SaveConnectionQuestion = 31920;
inline constexpr int DetailsUpdated = 31921;
inline constexpr int NewCuProjectName = 31922;
inline constexpr int ModemConnectionTitle = 31923;
inline constexpr int ModemInstalledQuestion = 31924;
inline constexpr int UseModemChoice = 31925;
inline constexpr int CableThisTimeChoice = 31926;
inline constexpr int AlwaysModemCheck = 31927;
inline constexpr int SelectCodeTypeTitle = 31928;
inline constexpr int OperationalModeTitle = 31929;
inline constexpr int StandardModeChoice = 31930;
inline constexpr int TestModeChoice = 31931;
inline constexpr int RepeatersLabel = 31932;
inline constexpr int AllRepeatsChoice = 31933;
inline constexpr int FirstRepeatChoice = 31934;
inline constexpr int RepeatsOnlyChoice = 31935;
inline constexpr int OriginalOnlyChoice = 31936;
inline constexpr int EepromDelayLabel = 31937;
inline constexpr int TxDelayLabel = 31938;
inline constexpr int TestCuRepButton = 31939;
inline constexpr int TestRecorderTitle = 31940;
inline constexpr int CharactersButton = 31941;
inline constexpr int ReceiversButton = 31942;
inline constexpr int TransmittersButton = 31943;
inline constexpr int BothButton = 31944;
inline constexpr int MenuModifyList = 31945;
inline constexpr int PhoneNumberLabel = 31947;
inline constexpr int PortNameLabel = 31948;
// IntegerOutOfRange's 31949 is the last number of the connection and installer range.
inline constexpr int IntegerOutOfRange = 31949;
// the recorder set-up sheet in the window and its calibration dialogs (31870..31909)
inline constexpr int PleaseEnterSomeValues = 31870;
// The recorder sheet's texts go up from 31870 in list order to IntervalGroupLabel's 31909.
inline constexpr int BitValuesNotSuccessive = 31871;
inline constexpr int BitCalibrationTitle = 31872;
inline constexpr int Pt100CalibrationTitle = 31873;
inline constexpr int Pt100OffsetsText = 31874;
inline constexpr int UnusedPointsText = 31875;
inline constexpr int FineCalibrationButton = 31876;
inline constexpr int CoarseCalibrationButton = 31877;
inline constexpr int ExternalManuallySet = 31878;
inline constexpr int GeneralSettingsPageTitle = 31879;
inline constexpr int InternalSensorPageTitle = 31880;
inline constexpr int ExternalSensorPageTitle = 31881;
inline constexpr int DoorSensorPageTitle = 31882;
inline constexpr int StartRecordingDataButton = 31883;
inline constexpr int CalibrateButton = 31884;
inline constexpr int AlarmsWorkWith = 31885;
inline constexpr int DoorEventChannel = 31886;
inline constexpr int ExternalLedsCheck = 31887;
inline constexpr int ResponseTimeLabel = 31888;
inline constexpr int FrozenButton = 31889;
inline constexpr int ChilledButton = 31890;
inline constexpr int OtherLimitsButton = 31891;
inline constexpr int NoAlarmsButton = 31892;
inline constexpr int AtRegularTimes = 31893;
inline constexpr int MaximumInPeriod = 31894;
inline constexpr int MinimumInPeriod = 31895;
inline constexpr int PrintoutRequired = 31896;
inline constexpr int StopRecordingWhenFull = 31897;
inline constexpr int OverwriteOldestData = 31898;
inline constexpr int StartOnTheHour = 31899;
inline constexpr int StartLaterButton = 31900;
inline constexpr int WhichSensorsUsed = 31901;
inline constexpr int TotalPeriodLabel = 31902;
inline constexpr int CalibrationPointLabel = 31904;
inline constexpr int InternalSensorGroup = 31905;
inline constexpr int ExternalSensorGroup = 31906;
inline constexpr int LowMiddleTopHeadings = 31907;
inline constexpr int PrinterReadingsLabel = 31908;
inline constexpr int IntervalGroupLabel = 31909;

// the collection-unit set-up sheet and its save and restore page (numbers 31760..31799)
inline constexpr int SaveSetupTip = 61254;
inline constexpr int RestoreSetupTip = 61258;
// The page's own texts go up from 31760 in list order to OversightServiceCheck's 31799, the
// range's end, with the 61000s and 590s tips set among them.
inline constexpr int SaveRestorePageTitle = 31760;
inline constexpr int SaveSetupButton = 31761;
inline constexpr int RestoreSetupButton = 31762;
inline constexpr int SetPasswordButton = 31763;
inline constexpr int PageDoneButton = 31764;
inline constexpr int SetupFilesFilter = 31765;
inline constexpr int TransmitterListTip = 61300;
inline constexpr int PrinterBarTip = 61301;
inline constexpr int AudibleAlarmsTip = 596;
inline constexpr int PrinterAttachedTip = 597;
inline constexpr int GeneralPageTitle = 31766;
inline constexpr int TransmitterPageTitle = 31768;
inline constexpr int AdvancedPageTitle = 31769;
inline constexpr int ReplaceSensorsTitle = 31770;
inline constexpr int SameSerialAndType = 31771;
inline constexpr int ReplaceSensorsPrint = 31772;
inline constexpr int CuSerialNumberLabel = 31773;
inline constexpr int ReplaceSensorsHeader = 31774;
inline constexpr int PrinterPeriodLabel = 31776;
inline constexpr int AudibleAlarmsCheck = 31777;
inline constexpr int PrinterAttachedCheck = 31778;
inline constexpr int EditTransmitterButton = 31779;
inline constexpr int ContinueButton = 31780;
inline constexpr int ZNumbersButton = 31781;
inline constexpr int StartRecordingButton = 31782;
inline constexpr int LiveRecordingAdvice = 31783;
inline constexpr int ModemInstalledRadio = 31784;
inline constexpr int CallManuallyRadio = 31785;
inline constexpr int CallDailyRadio = 31786;
inline constexpr int CallOnAlarmsRadio = 31787;
inline constexpr int CallDailyAndOnAlarmsRadio = 31788;
inline constexpr int CallTimeLabel = 31789;
inline constexpr int AnswerRingsLabel = 31790;
inline constexpr int ComputerNumberLabel = 31791;
inline constexpr int UnitPhoneLabel = 31792;
inline constexpr int MoreSettingsButton = 31793;
inline constexpr int AsciiOutputBox = 31794;
inline constexpr int AsciiOutputNone = 31795;
inline constexpr int AsciiOutputEverySecond = 31796;
inline constexpr int AsciiOutputEveryMinute = 31797;
inline constexpr int GsmOrNetworkCheck = 31798;
inline constexpr int OversightServiceCheck = 31799;

// the summary window
inline constexpr int MenuSummary = 32000;
// The summary texts take 32000 to 32014 from MenuSummary on.
inline constexpr int SummaryEventsLabel = 32001;
inline constexpr int SummaryChannelsLabel = 32002;
inline constexpr int SummaryPeriodLabel = 32003;
inline constexpr int SummaryRecordCountLabel = 32004;
inline constexpr int SummaryProjectLabel = 32005;
inline constexpr int SummaryOperatorLabel = 32006;
inline constexpr int SummaryDialOutLabel = 32007;
inline constexpr int SummaryDialInLabel = 32008;
inline constexpr int SummaryChansButton = 32009;
inline constexpr int SummaryChangeZoneLabel = 32010;
inline constexpr int SummaryPrintButton = 32011;
inline constexpr int SummaryClearEventsButton = 32012;
inline constexpr int SummaryStartLabel = 32013;
inline constexpr int SummaryEndLabel = 32014;
// printing and PDF
inline constexpr int MenuPrintGraph = 32040;
// The printing texts take 32040 to 32048 and the graph report 32060 to 32063.
inline constexpr int MenuPrintListing = 32041;
inline constexpr int MenuPreviewGraph = 32042;
inline constexpr int MenuPreviewListing = 32043;
inline constexpr int MenuPrintToPdf = 32044;
inline constexpr int PrintToPdfTitle = 32045;
inline constexpr int PdfOfGraph = 32046;
inline constexpr int PdfOfListing = 32047;
inline constexpr int PdfFileFilter = 32048;
// the graph's printed report
inline constexpr int GraphReportMaker = 32060;
inline constexpr int GraphOrAllHeading = 32061;
inline constexpr int LegendLineSample = 32062;
inline constexpr int FileTimesArrow = 32063;
// live values for other programs
inline constexpr int MenuShareLiveValues = 32080;
// The live-value texts take 32080 to 32083 and the MQTT ones 32100 to 32102, the highest 32000s
// numbers here.
inline constexpr int LiveValuesServiceFailed = 32081;
inline constexpr int LiveValuesServiceError = 32082;
inline constexpr int LiveValuesBrokerFailed = 32083;
// publishing live values to an MQTT broker
inline constexpr int MqttBadUrl = 32100;
inline constexpr int MqttNotStarted = 32101;
inline constexpr int MqttPublishing = 32102;

}  // namespace vantor::str
