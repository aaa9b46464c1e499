#pragma once

// Numbers of the program's texts in the string table, so that code writes
// loadString(str::CorruptedData). A protocol or file operation that fails returns the
// negated number of the text that describes the failure (-str::NoResponse).
namespace vantor::str {

// files and documents
inline constexpr int InsufficientMemory = 20012;
inline constexpr int NoEndOfDataMarked = 20013;
inline constexpr int CorruptedData = 20014;
inline constexpr int PeriodZero = 61239;
inline constexpr int InvalidRecorderReading = 61226;
inline constexpr int InsufficientDataToDisplay = 61227;
inline constexpr int DataAppearsMissing = 20155;
inline constexpr int SaveDataFileTitle = 25;
inline constexpr int OpenDataFileTitle = 26;
inline constexpr int CannotSaveFile = 61295;
inline constexpr int CannotOpenFile = 61233;
inline constexpr int FileError = 20039;
inline constexpr int FileNotFound = 20215;
inline constexpr int CannotCopyTo = 20093;

// merging recordings
inline constexpr int MergeFilesTitle = 82;
inline constexpr int MergePeriodsDoNotCoincide = 83;
inline constexpr int FileAlreadyMerged = 84;
inline constexpr int MergeIntervalLonger = 85;
inline constexpr int MergeIntervalShorter = 86;
inline constexpr int TooManyChannelsToMerge = 87;

// text export
inline constexpr int RecorderSerialHeading = 20047;
inline constexpr int ProjectOperatorHeading = 20094;
inline constexpr int PhoneNumbersHeading = 121;
inline constexpr int RecordingEvery = 20095;
inline constexpr int MinsSecsFormat = 20126;
inline constexpr int ReadingsStart = 20097;
inline constexpr int ReadingsFinish = 20098;
inline constexpr int ZoneFormat = 116;
inline constexpr int ReadingsStored = 20102;
inline constexpr int RecordHeading = 20104;
inline constexpr int EndOfDataFooter = 20056;
inline constexpr int NoAlarmsExceeded = 20045;
inline constexpr int ListOfEvents = 20219;

// column headings shared by exports, lists and reports
inline constexpr int SerialNoHeading = 35;
inline constexpr int TypeHeading = 36;
inline constexpr int ValueHeading = 37;
inline constexpr int HighHeading = 38;
inline constexpr int LowHeading = 39;
inline constexpr int ColourHeading = 41;
inline constexpr int ChanHeading = 42;
inline constexpr int DescriptionHeading = 43;
inline constexpr int ZoneHeading = 44;
inline constexpr int DelayHeading = 45;
inline constexpr int UntilHeading = 104;
inline constexpr int DurationHeading = 109;
inline constexpr int StartingHeading = 20067;
inline constexpr int MaxHeading = 20112;
inline constexpr int MinHeading = 20113;
inline constexpr int AverageHeading = 20153;

// application shell
inline constexpr int SetPcTimeTitle = 20000;
inline constexpr int HelpNeedsInternetExplorer = 122;
inline constexpr int ShowSimulationOnly = 20148;
inline constexpr int ShowOriginalValues = 20149;
inline constexpr int ShowSimAndOriginal = 20150;
inline constexpr int PressF1ForHelp = 57345;

// access password and watchdog
inline constexpr int IncorrectPassword = 61310;
inline constexpr int NewPasswordTwice = 61309;
inline constexpr int WatchdogAlreadyRunning = 80;
inline constexpr int RestartUnderWatchdog = 79;
inline constexpr int CannotFindWatchdog = 20166;

// serial port and modem
inline constexpr int CancelReadingAllUnits = 61232;
inline constexpr int AutoReadingTitle = 20160;
inline constexpr int AutoModemTitle = 20161;
inline constexpr int ConnectionTo = 20053;
inline constexpr int SettingModem = 20158;
inline constexpr int ModemNotInitialised = 20159;
inline constexpr int CannotFindReceiver = 21;
inline constexpr int PleaseWait = 20074;
inline constexpr int TryingToConnect = 61240;
inline constexpr int NotSuccessfulContinue = 61256;

// collection-unit link: errors returned as negative numbers
inline constexpr int Error = 20003;
inline constexpr int DataBlockError = 20018;
inline constexpr int MissingBlocks = 20019;
inline constexpr int IncorrectBlockNumber = 20020;
inline constexpr int IncorrectDataSize = 20021;
inline constexpr int NoResponse = 20023;
inline constexpr int BadResponse = 20025;
inline constexpr int NoGood = 20034;
inline constexpr int ConnectionAbandoned = 20046;

// collection-unit list dialog
inline constexpr int UnitsBefore1000NotRead = 20196;
inline constexpr int RemovePowerForCable = 113;

// collection-unit download
inline constexpr int RecordProgress = 20008;
inline constexpr int SettingsBlockProgress = 20137;
inline constexpr int ReadCollectionUnitTitle = 20193;
inline constexpr int GettingSettingsFromUnit = 67;
inline constexpr int CallingUnit = 20136;
inline constexpr int CuProgramMismatch = 93;
inline constexpr int CuNeedsUpgrade = 34;
inline constexpr int CuProgramNewerThanPc = 88;
inline constexpr int DataPacketsCount = 20139;
inline constexpr int RecordsCount = 20140;
inline constexpr int RecorderTimeFaulty = 94;
inline constexpr int TooMuchMissingData = 92;
inline constexpr int CuClockFaulty = 76;
inline constexpr int UnitTimeBehindPc = 18;
inline constexpr int UnitTimeAheadOfPc = 19;

// collection-unit set-up and program upgrade
inline constexpr int CancelSetup = 66;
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
inline constexpr int CancelAutomaticReading = 20174;

// sensors and transmitter search
inline constexpr int DoorOpen = 20085;
inline constexpr int DoorClosed = 20086;
inline constexpr int SearchTip = 40051;
inline constexpr int SearchButton = 20178;
inline constexpr int StopSearchButton = 20179;
inline constexpr int SearchingFound = 20176;
inline constexpr int StoppedSearchFound = 20177;
inline constexpr int UnallocateAllQuestion = 61257;
inline constexpr int ClearListQuestion = 127;

// standalone recorders
inline constexpr int GettingSettings = 61242;
inline constexpr int RecorderNotRead = 61220;
inline constexpr int CalibrationTableInaccurate = 125;
inline constexpr int CollectingRecords = 20120;
inline constexpr int NoDataInRecorder = 61221;
inline constexpr int SendingSetupAndSensorData = 9;
inline constexpr int SendingCalibration = 61243;
inline constexpr int RecorderDateIncorrect = 61222;
inline constexpr int DataNotVerified = 20156;
inline constexpr int SetupXcTitle = 20195;

// texts printed by an XB recorder
inline constexpr int PrintSerialLabel = 20190;
inline constexpr int PrintAlarmsLabel = 20181;
inline constexpr int PrintDelayLabel = 20182;
inline constexpr int PrintNameLabel = 20183;
inline constexpr int PrintMinMaxLabel = 20187;
inline constexpr int PrintPeriodLabel = 20188;
inline constexpr int PrintEndOfData = 20191;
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
inline constexpr int PrintAboveRange = 61;
inline constexpr int PrintBelowRange = 62;
inline constexpr int PrintCentury = 63;
inline constexpr int Mins = 20108;
inline constexpr int Secs = 20109;

// alarms: kinds (an alarm's kind is the number of its text)
inline constexpr int ChannelAlarm = 20167;
inline constexpr int TimerEvent = 20168;
inline constexpr int FailedReading = 20169;
inline constexpr int AllSignalsLost = 96;
inline constexpr int RepeaterLost = 107;
inline constexpr int TestEvent = 112;

// alarms: list window, scheduler and current readings
inline constexpr int FilesHeading = 61245;
inline constexpr int ProjectHeading = 111;
inline constexpr int ReceivedHeading = 20218;
inline constexpr int AcknowledgedHeading = 110;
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
inline constexpr int AcknowledgeAlarmOn = 97;

// graph, listing, summary and printing
inline constexpr int GraphRoomTooSmall = 118;
inline constexpr int CannotExpandGraph = 61225;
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
inline constexpr int PageNumber = 20123;

// channel selection
inline constexpr int SelectAllChannelsTip = 61279;
inline constexpr int DeselectAllChannelsTip = 61266;
inline constexpr int ChangeColourTip = 29;
inline constexpr int AdjustDelayTip = 31;
inline constexpr int ChannelListTip = 28;
inline constexpr int SelectLineFirst = 20220;

// set-up sheets
inline constexpr int DaysFormat = 20124;
inline constexpr int DaysHoursFormat = 20125;
inline constexpr int MinutesFormat = 20127;
inline constexpr int HoursMinutesFormat = 20128;
inline constexpr int NoChannelsSet = 20049;
inline constexpr int CriticalAlarmRequired = 123;
inline constexpr int ConfirmSendSettings = 17;
inline constexpr int SaveSetupForLater = 20173;
inline constexpr int EraseOldDataQuestion = 78;
inline constexpr int SettingsCorrectTip = 74;
inline constexpr int PrinterPeriodTip = 61289;
inline constexpr int PrintListingInsteadOfGraph = 40007;
inline constexpr int InternalSensorSettings = 5;
inline constexpr int ExternalSensorSettings = 6;
inline constexpr int DoorSensorSettings = 7;
inline constexpr int PageDoneTip = 73;

// transmitter set-up and alarm limits
inline constexpr int TransmitterDoneTip = 72;
inline constexpr int FrozenPresetTip = 61263;
inline constexpr int ChilledPresetTip = 61264;
inline constexpr int AlarmDelayTip = 61260;
inline constexpr int DragLimitsTip = 61304;
inline constexpr int DescriptionRequired = 70;
inline constexpr int ChangeSerialWarning = 61217;

// communication, unit and time dialogs
inline constexpr int PortsAreTheSame = 20157;
inline constexpr int UsbPortAt = 131;
inline constexpr int NoUsbPorts = 130;
inline constexpr int WelcomeTitle = 47;
inline constexpr int ChooseOneUnitType = 46;
inline constexpr int ValuesNotAscending = 12;
inline constexpr int TemperatureGapTooLarge = 13;
inline constexpr int SetStartingTimeTitle = 20001;
inline constexpr int Later = 20122;
inline constexpr int StartTimeInPast = 61234;
inline constexpr int StartDelayTooLarge = 61224;

// device conversations: ports, the collection unit's protocol and the reads
// (numbers 30000..30199)
inline constexpr int PortNotAvailable = 30000;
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
inline constexpr int XbReadNotAvailable = 30021;
inline constexpr int XcReadNotAvailable = 30022;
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

}  // namespace vantor::str
