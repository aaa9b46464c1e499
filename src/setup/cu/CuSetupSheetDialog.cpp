/*
 * Hosts the collection-unit set-up sheet as a tab dialog whose pages all edit one CuSheet, loaded
 * from the unit and its transmitter list. Prepare must run before the dialog is shown. It deletes
 * the previous unit's pages, loads a fresh CuSheet, and builds the general page, the factory-made
 * search and transmitter pages, the Advanced page (not when live) and the save/restore page. Every
 * tab switch goes through pageChanged, which asks the leaving page's OnKillActive and snaps back
 * when it refuses; shownIndex_ keeps the index of the page last allowed to the front. run shows
 * the dialog again and again until CuSheet::Finish accepts the set-up or a cancel is confirmed.
 */
#include "setup/cu/CuSetupSheetDialog.h"

#include <QDialogButtonBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/SetupFinish.h"
#include "platform/QtText.h"
#include "sensors/Sensor.h"
#include "setup/SaveRestorePage.h"
#include "setup/cu/AdvancedSettingsPage.h"
#include "setup/cu/GeneralSetupPage.h"
#include "sheets/CuSheet.h"

namespace vantor {

namespace {

// With no clock in the configuration, one shared SystemClock is used, so callers never have to
// test for null.
const Clock& clockOrSystem(const Clock* clock) {
    static const SystemClock system;
    return clock != nullptr ? *clock : system;
}

}  // namespace

// Only the tab frame and the OK/Cancel buttons are built here; Prepare adds the pages for each
// unit. Tab changes are routed to pageChanged so that a page can refuse to leave.
CuSetupSheetDialog::CuSetupSheetDialog(CuSheetConfig config, QWidget* parent)
    : QDialog(parent), config_(std::move(config)) {
    setObjectName("cuSetupSheet");
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("cuSheetTabs");
    layout->addWidget(tabs_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("sheetButtons");
    // This reaches the overridden accept, so OK first asks the front page to let go.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { pageChanged(index); });
}

CuSetupSheetDialog::~CuSetupSheetDialog() {
    clearPages();
}

Logger& CuSetupSheetDialog::unit() {
    return *unit_;
}

SensorGroup& CuSetupSheetDialog::transmitters() {
    return *transmitters_;
}

CuSheetPage* CuSetupSheetDialog::sheetPage(QWidget* widget) {
    return dynamic_cast<CuSheetPage*>(widget);
}

// Signals are blocked so that removing tabs does not run pageChanged against pages that are being
// deleted. The page pointers and shownIndex_ are reset so that nothing refers to the deleted
// widgets.
void CuSetupSheetDialog::clearPages() {
    const QSignalBlocker blocker(tabs_);
    while (tabs_->count() > 0) {
        QWidget* page = tabs_->widget(0);
        tabs_->removeTab(0);
        delete page;
    }
    general_ = nullptr;
    searchPage_ = nullptr;
    transmitterPage_ = nullptr;
    advanced_ = nullptr;
    save_ = nullptr;
    shownIndex_ = -1;
}

// When the factory is empty or returns null, no tab is added and null is returned. The insert is
// done with signals blocked, so a shift of the current index is not treated as a page change.
QWidget* CuSetupSheetDialog::addFactoryPage(const CuSheetPageFactory& factory, int title,
                                            int index) {
    if (!factory) return nullptr;
    QWidget* page = factory(*this, tabs_);
    if (page == nullptr) return nullptr;
    const QSignalBlocker blocker(tabs_);
    tabs_->insertTab(index, page, qtString(title));
    return page;
}

void CuSetupSheetDialog::Prepare(std::string_view title, Logger& unit, SensorGroup& transmitters,
                                 bool live) {
    clearPages();
    unit_ = &unit;
    transmitters_ = &transmitters;
    live_ = live;
    current_ = nullptr;
    edited_ = nullptr;
    setWindowTitle(qt(title));
    sheet_ = std::make_unique<CuSheet>(unit, transmitters);
    // The sheet's values are loaded before any page is built, because the page constructors read
    // them.
    sheet_->Load();

    // The last transmitter is the one just added or edited, when it was allocated.
    if (!transmitters.empty()) {
        Sensor& last = transmitters.at(transmitters.size() - 1);
        if (last.channelNumber >= 0) current_ = &last;
    }
    const QSignalBlocker blocker(tabs_);
    GeneralPageOptions options;
    // Outside test mode the page gets 0, so no test interval applies.
    options.testIntervalSeconds = config_.testMode ? config_.testIntervalSeconds : 0;
    options.underWatchdog = config_.underWatchdog;
    options.clock = config_.clock;
    options.startRecording = [this] { accept(); };
    general_ = new GeneralSetupPage(*sheet_, *this, options, tabs_);
    tabs_->addTab(general_, qtString(str::GeneralPageTitle));
    searchPage_ = addFactoryPage(config_.searchPage, str::SearchPageTitle, tabs_->count());
    // The transmitter page is made only when there is a transmitter. edited_ follows current_ only
    // when the factory actually produced the page.
    if (!transmitters.empty()) {
        transmitterPage_ =
            addFactoryPage(config_.transmitterPage, str::TransmitterPageTitle, tabs_->count());
        if (transmitterPage_ != nullptr) edited_ = current_;
    }
    if (!live) {
        advanced_ = new AdvancedSettingsPage(*sheet_, *this, tabs_);
        tabs_->addTab(advanced_, qtString(str::AdvancedPageTitle));
    }
    // Saving first writes the page values back into the unit. A restore reloads every page through
    // reloadAfterRestore.
    SaveRestoreActions actions = SetupFileActions(
        unit, transmitters, *config_.user, [this] { sheet_->WriteBack(); },
        [this] { reloadAfterRestore(); });
    actions.setPassword = config_.setPassword;
    actions.done = [this] { showFirstPage(); };
    save_ = new SaveRestorePage(unit, config_.testMode, config_.appDirectory, std::move(actions),
                                tabs_);
    tabs_->addTab(save_, qtString(str::SaveRestorePageTitle));
    // The tabs were added with signals blocked, so shownIndex_ is set here directly and the
    // general page is told it is active by hand.
    tabs_->setCurrentIndex(0);
    shownIndex_ = 0;
    if (live_) setWindowTitle(qtString(str::LivePcDataCollection));
    general_->OnSetActive();
}

// The first switch after Prepare finds a page to ask; widget(-1) would be null and the check is
// skipped. For example, with shownIndex_ 0, a click on tab 2 asks the general page. If it refuses,
// tab 0 is restored with signals blocked and shownIndex_ stays 0.
void CuSetupSheetDialog::pageChanged(int index) {
    if (index == shownIndex_) return;
    if (QWidget* leaving = tabs_->widget(shownIndex_)) {
        if (CuSheetPage* page = sheetPage(leaving); page != nullptr && !page->OnKillActive()) {
            const QSignalBlocker blocker(tabs_);
            tabs_->setCurrentIndex(shownIndex_);
            return;
        }
    }
    shownIndex_ = index;
    if (CuSheetPage* page = sheetPage(tabs_->widget(index))) page->OnSetActive();
}

// A non-null sensor makes the page if it is missing and inserts it just after the search page, or
// at index 1 when there is no search page. Example: the search page is at 1 and the save page in
// front at 2. The transmitter page is inserted at 2, so shownIndex_ becomes 3 and still names the
// save page.
void CuSetupSheetDialog::ShowTransmitter(Sensor* sensor) {
    if (sensor != nullptr) {
        if (transmitterPage_ == nullptr) {
            const int index = searchPage_ != nullptr ? tabs_->indexOf(searchPage_) + 1 : 1;
            if (current_ == nullptr) current_ = sensor;
            edited_ = sensor;
            transmitterPage_ =
                addFactoryPage(config_.transmitterPage, str::TransmitterPageTitle, index);
            if (transmitterPage_ != nullptr && index <= shownIndex_) ++shownIndex_;
        } else {
            edited_ = sensor;
        }
        return;
    }
    if (transmitterPage_ == nullptr) return;
    const int index = tabs_->indexOf(transmitterPage_);
    // The page hears OnSheetClosing before it leaves the tabs.
    if (CuSheetPage* page = sheetPage(transmitterPage_)) page->OnSheetClosing();
    const bool wasShown = index == shownIndex_;
    {
        const QSignalBlocker blocker(tabs_);
        tabs_->removeTab(index);
        // Example: removing tab 2 while tab 3 is in front drops shownIndex_ to 2. Removing the
        // front tab itself shows the first page instead.
        if (wasShown) {
            shownIndex_ = 0;
            tabs_->setCurrentIndex(0);
        } else if (index < shownIndex_) {
            --shownIndex_;
        }
    }
    // The page may be the one asking to go.
    transmitterPage_->hide();
    transmitterPage_->deleteLater();
    transmitterPage_ = nullptr;
    current_ = nullptr;
    edited_ = nullptr;
    // The tab change above happened with signals blocked, so the general page has to be told
    // directly that it is now in front.
    if (wasShown && general_ != nullptr) general_->OnSetActive();
}

void CuSetupSheetDialog::showTransmitterPage() {
    tabs_->setCurrentIndex(transmitterPage_ != nullptr ? tabs_->indexOf(transmitterPage_) : 0);
}

void CuSetupSheetDialog::showFirstPage() {
    tabs_->setCurrentIndex(0);
}

void CuSetupSheetDialog::reloadAfterRestore() {
    // The restored list replaced every transmitter the pages pointed at.
    ShowTransmitter(nullptr);
    current_ = nullptr;
    // The sheet is reloaded before the pages, so each page shows the restored values. The Advanced
    // page exists only when the sheet is not live.
    sheet_->Load();
    general_->loadValues();
    if (advanced_ != nullptr) advanced_->loadValues();
}

// The general page's start-recording action also ends here. A page that refuses to let go keeps
// the dialog open.
void CuSetupSheetDialog::accept() {
    if (CuSheetPage* page = sheetPage(tabs_->currentWidget());
        page != nullptr && !page->OnKillActive())
        return;
    QDialog::accept();
}

void CuSetupSheetDialog::closePages() {
    for (int i = 0; i < tabs_->count(); ++i)
        if (CuSheetPage* page = sheetPage(tabs_->widget(i))) page->OnSheetClosing();
}

// On cancel the values are written back first, so a sheet shown again keeps the edits. With
// askOnCancel, answering no shows the sheet again. An accepted sheet that Finish rejects is also
// shown again. Success returns the configured clock's time.
std::optional<Time> CuSetupSheetDialog::run(std::string_view title, Logger& unit,
                                            SensorGroup& transmitters, bool live,
                                            bool askOnCancel) {
    Prepare(title, unit, transmitters, live);
    SetupFinishHooks hooks;
    hooks.units = config_.units;
    hooks.saveSetup = [this] { save_->saveSetup(); };
    for (;;) {
        if (exec() != QDialog::Accepted) {
            sheet_->WriteBack();
            if (!askOnCancel || config_.user->askYesNo(loadString(str::CancelSetup))) {
                closePages();
                return std::nullopt;
            }
            continue;
        }
        if (sheet_->Finish(*config_.user, config_.passwordAccepted, hooks)) {
            closePages();
            return clockOrSystem(config_.clock).now();
        }
    }
}

std::optional<Time> CuSetupSheetDialog::Edit(std::string_view title, Logger& unit,
                                             SensorGroup& transmitters) {
    // Not live, and Cancel gives up without asking.
    return run(title, unit, transmitters, false, false);
}

std::optional<Time> CuSetupSheetDialog::ChooseLiveStart(Logger& unit, SensorGroup& transmitters) {
    // Live, so there is no Advanced page, and Cancel asks before giving up.
    return run(loadString(str::StartLivePcTitle), unit, transmitters, true, true);
}

}  // namespace vantor
