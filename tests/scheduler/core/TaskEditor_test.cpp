#include "scheduler/core/TaskEditor.h"

#include "mailchecker/core/MailAccounts.h"
#include "platform/MemorySettings.h"
#include "scheduler/core/RuleZoneClock.h"

#include "MemoryFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scheduler;
using namespace scheduler::testing_files;

const LocalTime kNow{2026, 3, 10, 12, 34, 56};

EditedTask Task15MinutesOnWeekdays() {
    EditedTask t = NewEditedTask(kNow);
    t.client = "Ping";
    t.name = "Watch";
    t.schedule.kind = ScheduleKind::Daily;
    t.schedule.everyMinutes = true;
    t.schedule.minutes = 15;
    t.schedule.repeat = DailyRepeat::Weekdays;
    t.schedule.date = LocalTime{2002, 1, 5};
    return t;
}

TEST(TaskEditor, FifteenMinutesOnWeekdaysFromJanuaryFifth2002) {
    const EditorBuild b = BuildTaskFields(Task15MinutesOnWeekdays());
    ASSERT_TRUE(b.fields) << b.problem->message;
    EXPECT_EQ(b.fields->name, "Watch");
    EXPECT_EQ(b.fields->schedule, "Daily?Minutes=15?Weekdays?Date=01/05/2002");
    EXPECT_EQ(b.fields->command, "Client=Ping");
}

TEST(TaskEditor, EmptyOrBlankNameIsStoredAsTheClientKind) {
    for (const char* typed : {"", "   "}) {
        EditedTask t = NewEditedTask(kNow);
        t.client = "WhoIs";
        t.name = typed;
        const EditorBuild b = BuildTaskFields(t);
        ASSERT_TRUE(b.fields) << "name '" << typed << "'";
        EXPECT_EQ(b.fields->name, "WhoIs") << "name '" << typed << "'";
    }
}

TEST(TaskEditor, NewTaskIsDailyAtTheCurrentTimeFromToday) {
    const EditorBuild b = BuildTaskFields(NewEditedTask(kNow));
    ASSERT_TRUE(b.fields);
    EXPECT_EQ(b.fields->schedule, "Daily?Time=12:34:56?Every Day?Date=03/10/2026");
    EXPECT_EQ(b.fields->command, "Client=Ping");
    EXPECT_EQ(b.fields->name, "Ping");
}

// Each schedule kind as the pages set it, and the schedule Finish writes.
TEST(TaskEditor, EachScheduleKindIsWrittenInItsOrder) {
    struct Case {
        const char* what;
        void (*set)(Schedule&);
        const char* expected;
    };
    const Case cases[] = {
        {"daily once, every 3 days",
         [](Schedule& s) {
             s.kind = ScheduleKind::Daily;
             s.time = LocalTime{1970, 1, 1, 8, 5, 0};
             s.repeat = DailyRepeat::EveryNDays;
             s.days = 3;
         },
         "Daily?Time=08:05:00?Days=3?Date=03/10/2026"},
        {"daily every 10 minutes every day",
         [](Schedule& s) {
             s.kind = ScheduleKind::Daily;
             s.everyMinutes = true;
             s.minutes = 10;
         },
         "Daily?Minutes=10?Every Day?Date=03/10/2026"},
        {"weekly every 2 weeks on Monday and Sunday",
         [](Schedule& s) {
             s.kind = ScheduleKind::Weekly;
             s.time = LocalTime{1970, 1, 1, 23, 0, 1};
             s.weeks = 2;
             s.weekdays[0] = s.weekdays[6] = true;
         },
         "Weekly?Time=23:00:01?Weeks=2?Monday?Sunday"},
        {"monthly on day 31 of October",
         [](Schedule& s) {
             s.kind = ScheduleKind::Monthly;
             s.time = LocalTime{1970, 1, 1, 6, 0, 0};
             s.dayNumber = 31;
             s.months[9] = true;
         },
         "Monthly?Time=06:00:00?Day=31?Okt"},
        {"monthly on the last Friday of January and July",
         [](Schedule& s) {
             s.kind = ScheduleKind::Monthly;
             s.time = LocalTime{1970, 1, 1, 8, 0, 0};
             s.byOrdinal = true;
             s.ordinal = 5;
             s.ordinalWeekday = 4;
             s.months[0] = s.months[6] = true;
         },
         "Monthly?Time=08:00:00?Day=Last Friday?Jan?Jul"},
        {"when the program starts", [](Schedule& s) { s.kind = ScheduleKind::OnStart; }, "OnStart"},
    };
    for (const Case& c : cases) {
        EditedTask t = NewEditedTask(kNow);
        c.set(t.schedule);
        const EditorBuild b = BuildTaskFields(t);
        ASSERT_TRUE(b.fields) << c.what << ": " << b.problem->message;
        EXPECT_EQ(b.fields->schedule, c.expected) << c.what;
    }
}

// A task line read into the pages and written back unchanged gives the same three fields.
TEST(TaskEditor, TaskLineThroughThePagesAndBackIsUnchanged) {
    struct Case {
        const char* name;
        const char* schedule;
        const char* command;
    };
    const Case cases[] = {
        {"Morning ping", "Daily?Time=08:00:00?Every Day?Date=01/05/2002",
         "Client=Ping?Address=127.0.0.1?Packets=4?Output File=C:\\out.txt"},
        {"Watch", "Daily?Minutes=15?Weekdays?Date=01/05/2002", "Client=Finger?Server=127.0.0.79?Query=user"},
        {"Sweep", "Daily?Time=23:59:59?Days=7?Date=12/31/2026", "Client=WhoIs?Query=x.test?Smart WhoIs=TRUE"},
        {"Weekly", "Weekly?Time=09:00:00?Weeks=2?Tuesday?Saturday",
         "Client=Time?Server=127.0.0.123?Service=SNTP"},
        {"Month end", "Monthly?Time=08:00:00?Day=Last Friday?Jan?Jul", "Client=NetInfo?Info=ICMP Statistics"},
        {"October", "Monthly?Time=00:00:00?Day=1?Okt?Dec", "Client=MailChecker?Account=home,work"},
        {"Start", "OnStart", "Client=WindowList?Close On Start=TRUE?Activate"},
        {"Bare", "OnStart", "Client=Scheduler"},
    };
    for (const Case& c : cases) {
        const EditorFill fill = FillEditedTask(c.name, c.schedule, c.command, kNow);
        ASSERT_TRUE(fill.task) << c.name << ": " << fill.error;
        const EditorBuild b = BuildTaskFields(*fill.task);
        ASSERT_TRUE(b.fields) << c.name << ": " << b.problem->message;
        EXPECT_EQ(b.fields->name, c.name);
        EXPECT_EQ(b.fields->schedule, c.schedule) << c.name;
        EXPECT_EQ(b.fields->command, c.command) << c.name;
    }
}

TEST(TaskEditor, FillingReadsTheFieldsOfTheTask) {
    const EditorFill fill = FillEditedTask("\"Sweep\"", "\"Weekly?Time=07:30:00?Weeks=3?Friday\"",
                                           "\"Client=PortScanner?Address=127.0.0.200?Port=1-100\"", kNow);
    ASSERT_TRUE(fill.task) << fill.error;
    EXPECT_EQ(fill.task->name, "Sweep");
    EXPECT_EQ(fill.task->client, "PortScanner");
    EXPECT_EQ(fill.task->schedule.kind, ScheduleKind::Weekly);
    EXPECT_EQ(fill.task->schedule.time, (LocalTime{1970, 1, 1, 7, 30, 0}));
    EXPECT_EQ(fill.task->schedule.weeks, 3);
    EXPECT_TRUE(fill.task->schedule.weekdays[4]);
    EXPECT_EQ(fill.task->parameters,
              (std::vector<Parameter>{{"Address", "127.0.0.200", true}, {"Port", "1-100", true}}));
}

TEST(TaskEditor, UnreadableScheduleIsNotOpened) {
    const EditorFill fill = FillEditedTask("x", "Daily?Time=25:99:00?Every Day", "Client=Ping", kNow);
    EXPECT_FALSE(fill.task);
    EXPECT_NE(fill.error.find("Time=25:99:00"), std::string::npos) << fill.error;
}

TEST(TaskEditor, RebuiltStatusKeepsTheOldStatusAndLastRun) {
    struct Case {
        const char* old;
        const char* expected;
    };
    const Case cases[] = {
        {"\"Status=OK?Last Run=03/01/2026 08:00:01\"", "Status=OK?Last Run=03/01/2026 08:00:01"},
        {"Status=Disabled", "Status=Disabled"},
        {"Status=Disabled?Last Run=01/02/2003 04:05:06", "Status=Disabled?Last Run=01/02/2003 04:05:06"},
        {"", "Status=OK"},
        {"Last Run=01/02/2003 04:05:06", "Status=OK?Last Run=01/02/2003 04:05:06"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RebuiltStatus(c.old), c.expected) << c.old;
}

// The keys offered per client kind: the eight common keys first, then the kind's own.
TEST(TaskEditor, KeysOfferedPerClientKind) {
    const std::vector<std::string_view> common = {"Activate",          "Quit Client", "Quit Vantorix",
                                                  "Run In Background", "TopLeftX",    "TopLeftY",
                                                  "BottomRightX",      "BottomRightY"};
    struct Case {
        std::string_view client;
        std::vector<std::string_view> own;
    };
    const Case cases[] = {
        {"Ping",
         {"Address", "Tasks", "Timeout", "Delay", "Packets", "Packet Size", "Don't Fragment",
          "Resolve Hostnames", "ICMP Implementation", "Mode", "Output File", "Output Type"}},
        {"TraceRoute", {"Address", "Tasks", "Timeout", "Delay", "Start Hop", "End Hop"}},
        {"Finger",
         {"Server", "Query", "Verbose", "Clear Output", "Output File", "Output Type", "Session Header"}},
        {"WhoIs",
         {"Server", "Query", "Verbose", "Clear Output", "Domain Sweep", "Smart WhoIs", "Output File",
          "Output Type"}},
        {"QoD", {"Server", "Protocol", "Clear Output", "Output File", "Output Type", "Session Header"}},
        {"NSLookUp", {"Server", "Query", "Type Of Search", "Protocol", "Verbose"}},
        {"Time", {"Server", "Protocol", "Service", "Synchronize Clock", "Clear Output"}},
        {"PortScanner",
         {"Address", "Port", "Tasks", "Timeout", "Delay", "Resolve Hostnames", "Resolve Services",
          "Output File", "Output Type"}},
        {"NetInfo", {"Info"}},
        {"MailChecker", {"Account", "Output File", "Session Header"}},
        {"WindowList", {"Always On Top", "Close On Start", "Close On Switch"}},
        {"Scheduler", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> expected = common;
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        EXPECT_EQ(OfferedKeys(c.client), expected) << c.client;
    }
}

TEST(TaskEditor, ValueFormOfEachKindOfKey) {
    struct Case {
        std::string_view key;
        ValueForm form;
        int low, high;
    };
    const Case cases[] = {
        {"Activate", ValueForm::Choice, 0, 0},   {"Don't Fragment", ValueForm::Choice, 0, 0},
        {"Protocol", ValueForm::Choice, 0, 0},   {"Type Of Search", ValueForm::Choice, 0, 0},
        {"Account", ValueForm::Choice, 0, 0},    {"TopLeftX", ValueForm::Number, 0, 1920},
        {"Packets", ValueForm::Number, 1, 9999}, {"Packet Size", ValueForm::Number, 1, 65536},
        {"Delay", ValueForm::Number, 0, 99999},  {"Timeout", ValueForm::Number, 1, 30},
        {"End Hop", ValueForm::Number, 1, 255},  {"BottomRightY", ValueForm::Number, 0, 1080},
        {"Output File", ValueForm::File, 0, 0},  {"Address", ValueForm::HostFile, 0, 0},
        {"Server", ValueForm::Text, 0, 0},       {"Port", ValueForm::Text, 0, 0},
        {"Info", ValueForm::Text, 0, 0},
    };
    for (const Case& c : cases) {
        const KeyForm f = FormOfKey(c.key, clientframe::ScreenSize{1920, 1080});
        EXPECT_EQ(f.form, c.form) << c.key;
        EXPECT_EQ(f.low, c.low) << c.key;
        EXPECT_EQ(f.high, c.high) << c.key;
    }
}

TEST(TaskEditor, ValueListsOfTheChoiceKeys) {
    platform::MemorySettings settings;
    mailchecker::MailAccount home, work;
    home.name = "home";
    work.name = "work";
    ASSERT_TRUE(mailchecker::SaveMailAccounts(settings, {home, work}));
    using V = std::vector<std::string>;
    EXPECT_EQ(ValueChoices("Quit Vantorix", settings), (V{"TRUE", "FALSE"}));
    EXPECT_EQ(ValueChoices("Protocol", settings), (V{"TCP", "UDP"}));
    EXPECT_EQ(ValueChoices("Service", settings), (V{"Time", "Daytime", "SNTP"}));
    EXPECT_EQ(ValueChoices("ICMP Implementation", settings), (V{"Raw Sockets", "ICMP.DLL"}));
    EXPECT_EQ(ValueChoices("Mode", settings), (V{"Normal", "Advanced"}));
    EXPECT_EQ(ValueChoices("Output Type", settings),
              (V{"Hosts File", "Text File", "Semicolon Delimited File"}));
    EXPECT_EQ(ValueChoices("Account", settings), (V{"All Accounts", "home", "work"}));
    EXPECT_EQ(ValueChoices("Account", platform::MemorySettings()), (V{"All Accounts"}));
    const V searches = ValueChoices("Type Of Search", settings);
    ASSERT_EQ(searches.size(), 19u);
    EXPECT_EQ(searches[0], "Use Winsock Function GetHostByX");
    EXPECT_EQ(searches[1], "A - Address");
    EXPECT_TRUE(ValueChoices("Address", settings).empty());
}

TEST(TaskEditor, AccountChoicesFormACommaList) {
    struct Case {
        const char* current;
        const char* chosen;
        const char* expected;
    };
    const Case cases[] = {
        {"", "home", "home"},
        {"home", "work", "home,work"},
        {"home,work", "home", "home,work"},
        {"home", "All Accounts", "All Accounts"},
        {"All Accounts", "work", "work"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddAccountChoice(c.current, c.chosen), c.expected) << c.current << " + " << c.chosen;
}

TEST(TaskEditor, AddUpdatesAnExistingKeyAndRemoveAndResetEmpty) {
    std::vector<Parameter> list;
    auto r = AddParameter(list, "Ping", "Address", "127.0.0.1");
    ASSERT_TRUE(r.error.empty()) << r.error;
    list = r.list;
    EXPECT_TRUE(HasParameter(list, "Address"));
    EXPECT_FALSE(HasParameter(list, "Packets"));
    list = AddParameter(list, "Ping", "Packets", "4").list;
    list = AddParameter(list, "Ping", "Address", "127.0.0.2").list;
    EXPECT_EQ(JoinParameters(list), "Address=127.0.0.2?Packets=4");
    EXPECT_EQ(ParameterListText(list), "Address=127.0.0.2\r\nPackets=4");
    list = RemoveParameter(list, "Address");
    EXPECT_EQ(JoinParameters(list), "Packets=4");
}

TEST(TaskEditor, ImpliedParametersAreAddedOnce) {
    struct Case {
        const char* what;
        std::vector<Parameter> before;
        const char* key;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"Quit Vantorix adds Quit Client",
         {},
         "Quit Vantorix",
         "TRUE",
         "Quit Vantorix=TRUE?Quit Client=TRUE"},
        {"Run In Background adds Activate",
         {},
         "Run In Background",
         "TRUE",
         "Run In Background=TRUE?Activate=TRUE"},
        {"FALSE adds nothing", {}, "Quit Vantorix", "FALSE", "Quit Vantorix=FALSE"},
        {"a present Quit Client stays",
         {{"Quit Client", "FALSE", true}},
         "Quit Vantorix",
         "TRUE",
         "Quit Client=FALSE?Quit Vantorix=TRUE"},
        {"a present Activate stays",
         {{"Activate", "FALSE", true}},
         "Run In Background",
         "TRUE",
         "Activate=FALSE?Run In Background=TRUE"},
    };
    for (const Case& c : cases) {
        const ParameterChange r = AddParameter(c.before, "Ping", c.key, c.value);
        ASSERT_TRUE(r.error.empty()) << c.what << ": " << r.error;
        EXPECT_EQ(JoinParameters(r.list), c.expected) << c.what;
    }
}

TEST(TaskEditor, KeysNotOfferedForTheKindOrEmptyValuesAreNotAdded) {
    const std::vector<Parameter> before{{"Server", "127.0.0.17", true}};
    for (auto [client, key, value] : {std::tuple{"QoD", "Packets", "4"}, std::tuple{"QoD", "Server", " "},
                                      std::tuple{"NetInfo", "Address", "x"}}) {
        const ParameterChange r = AddParameter(before, client, key, value);
        EXPECT_FALSE(r.error.empty()) << client << " " << key;
        EXPECT_EQ(r.list, before) << client << " " << key;
    }
}

// A "?" would add command-line items nobody chose; a double quote would end the field early. Both
// are refused in names and values, the message naming the field.
TEST(TaskEditor, QuestionMarksAndQuotesAreRefusedInNamesAndValues) {
    struct Case {
        const char* what;
        const char* text;
        const char* refusal; // a part of the message
    };
    const Case cases[] = {
        {"question mark", "x?Output File=C:\\evil.txt", "\"?\""},
        {"double quote", "say \"hi\"", "double quote"},
        {"line break", "a\r\nb", "line break"},
    };
    for (const Case& c : cases) {
        EditedTask named = NewEditedTask(kNow);
        named.name = c.text;
        const EditorBuild byName = BuildTaskFields(named);
        ASSERT_FALSE(byName.fields) << c.what;
        EXPECT_EQ(byName.problem->field, EditorField::Name) << c.what;
        EXPECT_NE(byName.problem->message.find("The task name"), std::string::npos)
            << byName.problem->message;
        EXPECT_NE(byName.problem->message.find(c.refusal), std::string::npos) << byName.problem->message;

        const ParameterChange added = AddParameter({}, "WhoIs", "Query", c.text);
        EXPECT_TRUE(added.list.empty()) << c.what;
        EXPECT_NE(added.error.find("The value of \"Query\""), std::string::npos) << added.error;
        EXPECT_NE(added.error.find(c.refusal), std::string::npos) << added.error;

        // A value that reached the list some other way is refused on Finish as well.
        EditedTask valued = NewEditedTask(kNow);
        valued.client = "WhoIs";
        valued.parameters = {{"Query", c.text, true}};
        const EditorBuild byValue = BuildTaskFields(valued);
        ASSERT_FALSE(byValue.fields) << c.what;
        EXPECT_EQ(byValue.problem->field, EditorField::Parameter) << c.what;
        EXPECT_NE(byValue.problem->message.find("\"Query\""), std::string::npos) << byValue.problem->message;
    }
}

// The scheduler cannot compute a run from a count of 0: typed or read, counts are at least 1.
TEST(TaskEditor, ZeroCountsAreRaisedToOne) {
    struct Case {
        const char* what;
        void (*set)(Schedule&);
        const char* expected;
    };
    const Case cases[] = {
        {"minutes",
         [](Schedule& s) {
             s.everyMinutes = true;
             s.minutes = 0;
         },
         "Daily?Minutes=1?Every Day?Date=03/10/2026"},
        {"days",
         [](Schedule& s) {
             s.repeat = DailyRepeat::EveryNDays;
             s.days = 0;
         },
         "Daily?Time=12:34:56?Days=1?Date=03/10/2026"},
        {"weeks",
         [](Schedule& s) {
             s.kind = ScheduleKind::Weekly;
             s.weeks = 0;
             s.weekdays[2] = true;
         },
         "Weekly?Time=12:34:56?Weeks=1?Wednesday"},
        {"negative minutes",
         [](Schedule& s) {
             s.everyMinutes = true;
             s.minutes = -5;
         },
         "Daily?Minutes=1?Every Day?Date=03/10/2026"},
    };
    for (const Case& c : cases) {
        EditedTask t = NewEditedTask(kNow);
        c.set(t.schedule);
        const EditorBuild b = BuildTaskFields(t);
        ASSERT_TRUE(b.fields) << c.what;
        EXPECT_EQ(b.fields->schedule, c.expected) << c.what;
    }
    for (const char* written :
         {"Daily?Minutes=0?Every Day?Date=01/05/2002", "Daily?Time=08:00:00?Days=0?Date=01/05/2002",
          "Weekly?Time=08:00:00?Weeks=0?Monday"}) {
        const EditorFill fill = FillEditedTask("x", written, "Client=Ping", kNow);
        ASSERT_TRUE(fill.task) << written;
        EXPECT_EQ(fill.task->schedule.minutes, 1) << written;
        EXPECT_EQ(fill.task->schedule.days, 1) << written;
        EXPECT_EQ(fill.task->schedule.weeks, 1) << written;
    }
    EXPECT_EQ(ClampRepeat(5000, kMaxMinutes), kMaxMinutes);
}

TEST(TaskEditor, WeeklyWithoutADayAndMonthlyWithoutAMonthAreRefused) {
    EditedTask weekly = NewEditedTask(kNow);
    weekly.schedule.kind = ScheduleKind::Weekly;
    const EditorBuild w = BuildTaskFields(weekly);
    ASSERT_FALSE(w.fields);
    EXPECT_EQ(w.problem->field, EditorField::Weekdays);
    EXPECT_FALSE(w.problem->message.empty());

    EditedTask monthly = NewEditedTask(kNow);
    monthly.schedule.kind = ScheduleKind::Monthly;
    const EditorBuild m = BuildTaskFields(monthly);
    ASSERT_FALSE(m.fields);
    EXPECT_EQ(m.problem->field, EditorField::Months);

    monthly.schedule.months[11] = true;
    EXPECT_TRUE(BuildTaskFields(monthly).fields);
}

// Properties: the task is rewritten only while its line reads as when the pages were filled.
class TaskEditorRewrite : public ::testing::Test {
protected:
    const SchedulerPaths paths = SchedulerPaths::For("data/Scheduler.dat", "prog/");
    MemoryFiles files;
    RuleZoneClock clock{RuleZoneClock::Fixed(0)};

    void SetUp() override {
        clock.SetLocalNow(kNow);
        ASSERT_TRUE(SetTaskInfo(files, paths, clock, 0, {"One", "OnStart", "Client=Ping", "Status=OK"}).ok);
        ASSERT_TRUE(
            SetTaskInfo(files, paths, clock, 0,
                        {"Two", "Daily?Time=08:00:00?Every Day?Date=01/05/2002",
                         "Client=QoD?Server=127.0.0.17", "Status=Disabled?Last Run=03/01/2026 08:00:01"})
                .ok);
        ASSERT_TRUE(SetTaskInfo(files, paths, clock, 0, {"Three", "OnStart", "Client=Time", "Status=OK"}).ok);
    }

    Task Read(int number) {
        auto t = GetTaskInfo(files, paths, number);
        EXPECT_TRUE(t);
        return t.value_or(Task{});
    }
};

TEST_F(TaskEditorRewrite, UnchangedPropertiesKeepTheFieldsAndTheLastRun) {
    const Task before = Read(2);
    const EditorFill fill = FillEditedTask(before.name, before.schedule, before.command, kNow);
    ASSERT_TRUE(fill.task);
    const EditorBuild b = BuildTaskFields(*fill.task);
    ASSERT_TRUE(b.fields);
    const RewriteResult r = RewriteEditedTask(files, paths, clock, before, *b.fields);
    ASSERT_TRUE(r.written) << r.error;
    const Task after = Read(2);
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.schedule, before.schedule);
    EXPECT_EQ(after.command, before.command);
    EXPECT_EQ(after.status, "Status=Disabled?Last Run=03/01/2026 08:00:01");
}

TEST_F(TaskEditorRewrite, ChangedTimeIsWrittenToThatTaskOnly) {
    const Task before = Read(2);
    EditedTask t = *FillEditedTask(before.name, before.schedule, before.command, kNow).task;
    t.schedule.time.hour = 9;
    const RewriteResult r = RewriteEditedTask(files, paths, clock, before, *BuildTaskFields(t).fields);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(Read(2).schedule, "Daily?Time=09:00:00?Every Day?Date=01/05/2002");
    EXPECT_EQ(Read(1).name, "One");
    EXPECT_EQ(Read(3).name, "Three");
}

TEST_F(TaskEditorRewrite, TaskDeletedElsewhereMeanwhileIsNotOverwritten) {
    const Task before = Read(2);
    EditedTask t = *FillEditedTask(before.name, before.schedule, before.command, kNow).task;
    t.name = "Edited";
    // Another Scheduler window deletes task 1: number 2 now names "Three".
    ASSERT_TRUE(DeleteTask(files, paths, clock, 1).ok);
    const std::string taskFile = files.files[paths.taskFile];
    const std::string statusFile = files.files[paths.statusFile];
    const RewriteResult r = RewriteEditedTask(files, paths, clock, before, *BuildTaskFields(t).fields);
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.taskChanged);
    EXPECT_EQ(files.files[paths.taskFile], taskFile);
    EXPECT_EQ(files.files[paths.statusFile], statusFile);

    // And a task removed altogether is not appended again.
    ASSERT_TRUE(DeleteTask(files, paths, clock, 2).ok);
    const RewriteResult gone = RewriteEditedTask(files, paths, clock, before, *BuildTaskFields(t).fields);
    EXPECT_TRUE(gone.taskChanged);
    EXPECT_FALSE(GetTaskInfo(files, paths, 2));
}

TEST_F(TaskEditorRewrite, LastRunRecordedMeanwhileIsKept) {
    const Task before = Read(2);
    const EditedTask t = *FillEditedTask(before.name, before.schedule, before.command, kNow).task;
    ASSERT_TRUE(SetTaskStatus(files, paths, clock, {2, std::nullopt, "03/10/2026 12:00:00"}).ok);
    ASSERT_TRUE(RewriteEditedTask(files, paths, clock, before, *BuildTaskFields(t).fields).written);
    EXPECT_EQ(Read(2).status, "Status=Disabled?Last Run=03/10/2026 12:00:00");
}

} // namespace
