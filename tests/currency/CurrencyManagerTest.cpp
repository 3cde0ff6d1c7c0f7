/*
 * Checks that currency balances change through events, are written to the preference store when
 * they change, and are read back from it. A test builds a Bank, which hands a CurrencyManager to
 * the main manager, adjusts its records or the store, and then calls Initialize, which binds each
 * record to the key "Currency" plus its index. Events raised through EventRunner or straight on
 * the bus then change the amounts, and the test compares memory with the store. A level load sets
 * to zero the currencies marked for it.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "currency/CurrencyManager.h"
#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/CurrencyArgs.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/LevelLoadedArgs.h"
#include "platform/store/Prefs.h"
#include "support/TestWorld.h"

using Orbek::Managers::CurrencyManager;
using Orbek::Managers::MainManager;
using Orbek::Managers::Events::BoolArgs;
using Orbek::Managers::Events::CurrencyArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::LevelLoadedArgs;
using Orbek::Managers::Events::Listener;

namespace {

// A main manager with its bus and a currency manager of `count` currencies on it.
struct Bank {
    // Declared first and so destroyed last: the currency manager goes while the world and its
    // store still exist.
    testsupport::TestWorld world;
    std::unique_ptr<CurrencyManager> currencies = std::make_unique<CurrencyManager>();
    MainManager* main = nullptr;

    // Initialize is left to the test, because authored amounts, reset flags and stored values must
    // be in place before the records are bound.
    explicit Bank(std::size_t count = 1) {
        main = MainManager::Instance();
        main->Initialize();
        currencies->currencies.resize(count);
        main->currencyManager = currencies.get();
    }
    void RaiseLevelLoaded() {
        // The record lives only for this call. Tests read the balances as soon as it returns, so
        // the listeners must have run by then.
        LevelLoadedArgs args(1, 3, false, true, false);
        main->eventManager->InvokeEvent(EventTypes::LevelLoaded, &args);
    }
    int Coins() const { return currencies->currencies[0].currencyAmount; }
};

// The process id separates runs that overlap and the counter separates calls within one run. Only
// the path is built here; the caller removes the directory afterwards.
std::string TempStorePath() {
    static int counter = 0;
    return (std::filesystem::temp_directory_path() /
            ("strondel-currency-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)) / "prefs.db")
        .string();
}

}  // namespace

TEST(CurrencyManager, CoinsStartAtZeroAndEveryChangeIsStoredUnderCurrencyAndItsIndex) {
    Bank bank(2);
    bank.currencies->Initialize();
    EXPECT_EQ(bank.Coins(), 0);
    EXPECT_EQ(bank.currencies->currencies[1].CurrencyId(), 1);
    EXPECT_FALSE(bank.world.prefs().HasKey("Currency0")) << "binding reads, it does not write";

    EventRunner::EarnCurrency(0, 15, false);
    EXPECT_EQ(bank.Coins(), 15);
    // The default of -1 reveals a missing key, since no balance in this test is negative.
    EXPECT_EQ(bank.world.prefs().GetInt("Currency0", -1), 15);

    EventRunner::EarnCurrency(1, 1000, true);
    EXPECT_EQ(bank.world.prefs().GetInt("Currency1", -1), 1000);
    EXPECT_EQ(bank.world.prefs().GetInt("Currency0", -1), 15) << "each currency has its own key";

    EXPECT_TRUE(EventRunner::SpendCurrency(0, 5, false));
    EXPECT_EQ(bank.Coins(), 10);
    EXPECT_EQ(bank.world.prefs().GetInt("Currency0", -1), 10);
}

TEST(CurrencyManager, ListenersAfterTheManagerReadTheAmountAlreadyChanged) {
    Bank bank;
    bank.currencies->Initialize();
    struct Reader {
        Bank* bank;
        int seen = -1;
        void Read(Orbek::Managers::Events::EventArgs*) { seen = bank->Coins(); }
    } reader{&bank};
    // Registered after Initialize, and so behind the manager's own listener. Reading 7 and not 0
    // shows that the manager has already added the coins.
    bank.main->eventManager->Register(EventTypes::CurrencyEarned, Listener::Of<&Reader::Read>(&reader));
    EventRunner::EarnCurrency(0, 7, false);
    EXPECT_EQ(reader.seen, 7);
}

TEST(CurrencyManager, BalancesSurviveAReopenOfTheStore) {
    const std::string path = TempStorePath();
    {
        Bank bank;
        std::unique_ptr<platform::Prefs> store = platform::Prefs::Open(path);
        // The store must be current before Initialize, which reads the balances from it.
        platform::Prefs::SetCurrent(store.get());
        bank.currencies->Initialize();
        EventRunner::EarnCurrency(0, 40, false);
        CurrencyArgs spent(0, 12, false);
        // 40 earned less 12 spent leaves 28, the balance the second block must find.
        bank.main->eventManager->InvokeEvent(EventTypes::CurrencySpent, &spent);
        EXPECT_EQ(bank.Coins(), 28);
        store.reset();  // closes (and flushes) the store, as the end of a run does
    }
    {
        Bank bank;
        std::unique_ptr<platform::Prefs> store = platform::Prefs::Open(path);
        platform::Prefs::SetCurrent(store.get());
        bank.currencies->currencies[0].currencyAmount = 999;  // the authored amount loses to the stored one
        bank.currencies->Initialize();
        EXPECT_EQ(bank.Coins(), 28);
        EXPECT_EQ(store->GetInt("Currency0", -1), 28);
        // Makes the world's own store current again before the local one is destroyed at the end
        // of the block.
        platform::Prefs::SetCurrent(&bank.world.prefs());
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST(CurrencyManager, AResettingCurrencyNeverReadsItsStoredValueAndIsZeroAfterEveryLevelLoad) {
    Bank bank(2);
    // This reference stays valid because the list is not resized after it is taken.
    auto& gems = bank.currencies->currencies[1];
    gems.resetOnLevelChange = true;
    gems.currencyAmount = 7;
    // Both currencies have a stored value, but only the 3 of the ordinary one may be picked up;
    // the 99 must be passed over.
    bank.world.prefs().SetInt("Currency1", 99);
    bank.world.prefs().SetInt("Currency0", 3);
    bank.currencies->Initialize();
    EXPECT_EQ(gems.currencyAmount, 7) << "the authored amount holds until the first level load";
    EXPECT_EQ(gems.CurrencyId(), 1);
    EXPECT_EQ(bank.Coins(), 3);

    bank.RaiseLevelLoaded();
    EXPECT_EQ(gems.currencyAmount, 0);
    EXPECT_EQ(bank.world.prefs().GetInt("Currency1", -1), 0) << "the reset is stored";
    EXPECT_EQ(bank.Coins(), 3) << "a currency that does not reset keeps its amount";

    EventRunner::EarnCurrency(1, 20, false);
    EXPECT_EQ(gems.currencyAmount, 20);
    // A second load shows that the reset is repeated and does not end after its first use.
    bank.RaiseLevelLoaded();
    EXPECT_EQ(gems.currencyAmount, 0);
    EXPECT_EQ(bank.world.prefs().GetInt("Currency1", -1), 0);
}

TEST(CurrencyManager, AResetListenerEndsWithTheAssetThatHoldsTheCurrency) {
    Bank bank;
    bank.currencies->currencies[0].resetOnLevelChange = true;
    bank.currencies->Initialize();
    // The main manager holds a plain pointer, so it is cleared before the currency manager is
    // freed.
    bank.main->currencyManager = nullptr;
    bank.currencies.reset();
    bank.world.prefs().SetInt("Currency0", 5);
    bank.RaiseLevelLoaded();  // must not touch the freed record
    // A reset listener that had outlived its currency would have written 0 over the 5.
    EXPECT_EQ(bank.world.prefs().GetInt("Currency0", -1), 5);
}

TEST(CurrencyManager, UncheckedSpendingGoesNegativeAndOverflowSaturatesInsteadOfWrapping) {
    Bank bank;
    bank.currencies->Initialize();
    struct Case {
        int start;
        EventTypes event;
        int change;
        int expected;
    };
    // The second case passes INT_MAX by 5 and stops there; the third passes INT_MIN by 5. In the
    // last, spending INT_MIN means adding 2147483648, one more than an int can hold, so it ends at
    // INT_MAX.
    const Case cases[] = {
        {10, EventTypes::CurrencySpent, 25, -15},
        {INT_MAX - 5, EventTypes::CurrencyEarned, 10, INT_MAX},
        {INT_MIN + 5, EventTypes::CurrencySpent, 10, INT_MIN},
        {0, EventTypes::CurrencySpent, INT_MIN, INT_MAX},
    };
    for (const Case& c : cases) {
        // Set directly, so that each case begins from its own value and not from the previous
        // result.
        bank.currencies->currencies[0].currencyAmount = c.start;
        CurrencyArgs args(0, c.change, false);
        // Goes straight to the bus and not through SpendCurrency, so the handler's arithmetic runs
        // with no question whether the balance covers the amount.
        bank.main->eventManager->InvokeEvent(c.event, &args);
        EXPECT_EQ(bank.Coins(), c.expected) << c.start << " " << c.change;
        EXPECT_EQ(bank.world.prefs().GetInt("Currency0", 1), c.expected);
    }
}

TEST(CurrencyManager, ARecordThatNamesNoCurrencyOrIsNotACurrencyRecordIsLoggedAndIgnored) {
    Bank bank;
    bank.currencies->Initialize();
    // With one currency only index 0 exists, so 1 is the first number past the end.
    CurrencyArgs beyond(1, 5, false), negative(-1, 5, false);
    BoolArgs wrong(true);
    bank.main->eventManager->InvokeEvent(EventTypes::CurrencyEarned, &beyond);
    bank.main->eventManager->InvokeEvent(EventTypes::CurrencySpent, &negative);
    bank.main->eventManager->InvokeEvent(EventTypes::CurrencyEarned, &wrong);
    bank.main->eventManager->InvokeEvent(EventTypes::CurrencySpent, nullptr);
    EXPECT_EQ(bank.Coins(), 0);
    // Even the valid currency must have no key: a refused record may not cause a write of its
    // unchanged 0.
    EXPECT_FALSE(bank.world.prefs().HasKey("Currency0"));
    EXPECT_FALSE(bank.world.prefs().HasKey("Currency1"));
    EXPECT_FALSE(bank.world.prefs().HasKey("Currency-1"));
    EXPECT_TRUE(bank.world.logs().Contains(platform::LogLevel::Error, "CurrencyManager.EarnMoney: no currency 1"));
    EXPECT_TRUE(bank.world.logs().Contains(platform::LogLevel::Error, "CurrencyManager.SpendMoney: no currency -1"));
    // A record of the wrong type and a null record are reported with the same wording. Earning
    // received the BoolArgs and spending the null, so each handler is seen to make the check
    // itself.
    EXPECT_TRUE(bank.world.logs().Contains(platform::LogLevel::Error, "CurrencyManager.EarnMoney: expected a"));
    EXPECT_TRUE(bank.world.logs().Contains(platform::LogLevel::Error, "CurrencyManager.SpendMoney: expected a"));
}
