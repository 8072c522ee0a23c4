#include "tests/wizard/TestBench.h"
#include "wizard/NameFormDesign.h"
#include "wizard/NamedQueries.h"

#include <gmock/gmock.h>

// The name wizard: a member's name for a cell, and the saved queries.

namespace qel::test {
namespace {

using namespace NameForm;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

TEST(NameWizard, WritesAFormulaThatGivesTheNameTheDialogShowed) {
    const struct {
        const char* what;
        const std::string& file;
        const char *cube, *dimType, *member, *name;
        const char* ending; ///< of the formula's arguments
    } cases[] = {
        {"by months", LedgerFile(), "LedgerFNC", "SuperSum2", "41", "Sale of goods", R"("SuperSum2", "41")"},
        {"in Hebrew", LedgerFile(), "LedgerHebrewFNC", "SuperSum1", "4", "הכנסות", R"("SuperSum1", "4")"},
        {"a name with quotes", OddFile(), "Oddfnc", "SuperSum1", "2", "הוצאות \"שכר\"",
         R"("SuperSum1", "2")"},
        {"a code with a quote", OddFile(), "Oddfnc", "SuperSum1", "3\"", "מסים", R"("SuperSum1", "3""")"},
    };
    for (const auto& c : cases) {
        TestBench bench;
        bench.toolkit.chosenFile = c.file;
        std::string shown;
        const std::string text = bench.ShowFormQelName([&](DialogDouble& dialog) {
            EXPECT_FALSE(dialog.IsEnabled(cmbmember)) << c.what;
            dialog.Press(CmdCubeFile);
            dialog.Choose(cboDatabaseList, c.cube);
            dialog.Choose(ComDim, c.dimType);
            EXPECT_GE(dialog.Find(cmbmember, c.member), 1U) << c.what;
            shown = dialog.Text(TxtName);
            dialog.Press(CmdOK);
        });
        EXPECT_THAT(bench.TakeMessages(), IsEmpty()) << c.what;
        EXPECT_EQ(shown, c.name) << c.what;
        EXPECT_EQ(text, "\"" + c.file + "\", \"" + c.cube + "\", " + c.ending) << c.what;
        EXPECT_THAT(bench.sheet.log,
                    ElementsAre("formula R3C2 =OrmFunctionQel4.OrmQelFunction.QelName(" + text + ")"))
            << c.what;
        EXPECT_EQ(bench.Evaluate("=QelName(" + text + ")"), shown) << c.what;
    }
}

TEST(NameWizard, ListsGroupsWithDataForTheFirmAndTheObs) {
    TestBench bench(LedgerFile());
    bench.ShowFormQelName([](DialogDouble& dialog) {
        EXPECT_EQ(dialog.Text(txtCubeFile), LedgerFile())
            << "the function wizard's last file, before any query";
        EXPECT_EQ(dialog.Text(LabelVersion).substr(0, 11), "OrmFuncQel4");
        dialog.Choose(ComDim, "SuperSum3");
        const auto all = dialog.Rows(cmbmember).RowCount();
        EXPECT_GT(all, 30U);
        dialog.Choose(ComFirma, "30 - ");
        EXPECT_LT(dialog.Rows(cmbmember).RowCount(), all);
        EXPECT_GT(dialog.Rows(cmbmember).RowCount(), 0U);
        dialog.Find(cmbmember, "");
        EXPECT_NE(dialog.Text(TxtName), "");
        dialog.Choose(ComFirma, "All");
        EXPECT_EQ(dialog.Text(TxtName), "") << "the list is another one";
    });
}

/// Picks the group of that code and presses OK.
void Pick(DialogDouble& dialog, const char* dimType, const char* code) {
    dialog.Choose(ComDim, dimType);
    dialog.Find(cmbmember, code);
    dialog.Press(CmdOK);
}

TEST(NameWizard, ForgetsTheOldestOfManyQueries) {
    TestBench bench(LedgerFile());
    std::vector<TableRow> rows(60);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = RowOf({LedgerFile(), "LedgerFNC", "SuperSum2", "2", "41", "All", "x" + std::to_string(i)});
    }
    bench.PutRows("QelName", rows);
    bench.ShowFormQelName([&](DialogDouble& dialog) {
        dialog.Choose(ComDim, "SuperSum2");
        dialog.Find(cmbmember, "41");
        dialog.Press(CmdOK);
    });
    const auto kept = bench.Rows("QelName");
    ASSERT_EQ(kept.size(), 50U);
    EXPECT_EQ(NamedQueryOf(kept.front(), Locale()).obs, "x11");
    EXPECT_EQ(NamedQueryOf(kept.back(), Locale()).name, "Sale of goods");
}

std::vector<std::string> MembersOf(const std::vector<TableRow>& rows) {
    std::vector<std::string> members;
    members.reserve(rows.size());
    for (const TableRow& row : rows) {
        members.push_back(NamedQueryOf(row, Locale()).dimType + " " + NamedQueryOf(row, Locale()).dataMember);
    }
    return members;
}

TEST(NameWizard, KeepsItsQueries) {
    TestBench bench(LedgerFile());
    const std::filesystem::path file(LedgerFile());
    const std::string fileAndFolder = file.filename().string() + " (" + file.parent_path().string() + ")";
    bench.ShowFormQelName([](DialogDouble& dialog) { Pick(dialog, "SuperSum2", "41"); });
    bench.ShowFormQelName([](DialogDouble& dialog) {
        dialog.Choose(ComFirma, "20 - ");
        Pick(dialog, "SuperSum1", "5");
    });
    EXPECT_EQ(NamedQueryOf(bench.Rows("QelName").at(1), bench.locale),
              (NamedQuery{LedgerFile(), "LedgerFNC", "SuperSum1", "1", "5", "20", "OBS"}));
    bench.ShowFormQelName([](DialogDouble& dialog) {
        EXPECT_EQ(dialog.Text(ComDim) + " " + dialog.Text(ComFirma), "SuperSum1 20 - Arava Stores Ltd")
            << "the last one is chosen again";
        EXPECT_NE(dialog.Text(TxtName), "");
        ASSERT_EQ(dialog.Items(ListQuery).size(), 2U);
        dialog.Choose(ListQuery, "SuperSum2 41 - LedgerFNC");
        EXPECT_EQ(dialog.Text(TxtName), "Sale of goods");
        EXPECT_EQ(dialog.Text(txtCubeFile), LedgerFile()) << "the whole path of the chosen one";
        dialog.Press(CmdOK);
    });
    EXPECT_THAT(MembersOf(bench.Rows("QelName")), ElementsAre("SuperSum1 5", "SuperSum2 41"))
        << "a query used again is the last one";
    bench.ShowFormQelName([&](DialogDouble& dialog) {
        EXPECT_THAT(dialog.Items(ListQuery).front(), StartsWith("Sale of goods - SuperSum2 41 - LedgerFNC, " +
                                                                file.filename().string() + " ("))
            << "the newest first, with its name";
        EXPECT_EQ(dialog.Selected(ListQuery), 0U) << "the one in use";
        dialog.Choose(ComDim, "SuperSum3");
        EXPECT_FALSE(dialog.Selected(ListQuery)) << "no longer";
        dialog.Choose(ListQuery, "SuperSum1 5");
        dialog.Press(CmdRemove);
        EXPECT_EQ(dialog.Items(ListQuery).size(), 2U) << "No was answered";
        bench.messages.answers = {MessageBoxAnswer::Yes};
        dialog.Press(CmdRemove);
        EXPECT_THAT(bench.TakeMessages(),
                    ElementsAre(HasSubstr("Remove this saved query?"),
                                AllOf(HasSubstr("SuperSum1 5"), HasSubstr(fileAndFolder))));
        EXPECT_EQ(dialog.Items(ListQuery).size(), 1U);
        dialog.Press(CmdRemove);
        EXPECT_EQ(dialog.Items(ListQuery).size(), 1U) << "nothing is chosen now";
        dialog.Press(CmdCancel);
    });
    EXPECT_THAT(MembersOf(bench.Rows("QelName")), ElementsAre("SuperSum2 41"));
}

TEST(NameWizard, ListsLongPathsWithoutTheirMiddle) {
    const struct {
        const char *name, *cubeFile, *shown;
    } cases[] = {
        {"", "/cubes/ledger.cub", "SuperSum2 41 - LedgerFNC, ledger.cub (/cubes)"},
        {"", "ledger.cub", "SuperSum2 41 - LedgerFNC, ledger.cub"},
        {"Sale of goods", "/home/office/reports/cubes/2024/ledger.cub",
         "Sale of goods - SuperSum2 41 - LedgerFNC, ledger.cub (/hom…cubes/2024)"},
        {"Sale of goods and of services abroad", "/home/office/reports/of the year 2024/ledger.cub",
         "Sale o…rvices abroad - SuperSum2 41 - LedgerFNC, ledger.cub (/ho…r 2024)"},
        {"", "/a/the ledger of all the firms in the year 2024.cub",
         "SuperSum2 41 - LedgerFNC, the ledge…in the year 2024.cub (/a)"},
        {"", "/דוחות/כל השנים של כל הפירמות/הרבעון השני/ספר.cub",
         "SuperSum2 41 - LedgerFNC, ספר.cub (/דוחות/כל ה…כל הפירמות/הרבעון השני)"},
        {"", "https://reader:secret@olap.example/xmla",
         "SuperSum2 41 - LedgerFNC, https://reader:***@olap.example/xmla"},
    };
    for (const auto& c : cases) {
        NamedQuery query{c.cubeFile, "LedgerFNC", "SuperSum2", "2", "41", "All", "OBS"};
        query.name = c.name;
        EXPECT_EQ(ShortDescriptionOf(query), c.shown);
    }
}

TEST(NameWizard, TellsOfAQueryThatNothingIsLeftOf) {
    const NamedQuery good{LedgerFile(), "LedgerFNC", "SuperSum2", "2", "41", "All", "OBS"};
    NamedQuery noFile = good, noCube = good, noMember = good, noType = good;
    noFile.cubeFile = "/gone.cub";
    noCube.cubeName = "OldFNC";
    noMember.dataMember = "x41";
    noType.dimType = "SuperSum9";
    const std::string dropped = "The cube no longer has these saved choices:\r\n";
    const std::pair<NamedQuery, std::vector<std::string>> cases[] = {
        {good, {}},
        {noFile, {"/gone.cub File Not Found"}},
        {noCube, {dropped + "SuperSum2 41"}},
        {noMember, {dropped + "SuperSum2 x41"}},
        {noType, {dropped + "SuperSum9 41"}},
    };
    for (const auto& [query, message] : cases) {
        TestBench bench;
        bench.PutRows("QelName", {RowOf(query)});
        bench.ShowFormQelName([](DialogDouble&) {});
        EXPECT_EQ(bench.TakeMessages(), message);
    }
}

TEST(NameWizard, ChecksBeforeItHandsBack) {
    TestBench bench;
    EXPECT_EQ(bench.ShowFormQelName([&](DialogDouble& dialog) {
        dialog.Press(CmdOK);
        EXPECT_THAT(bench.TakeMessages(), ElementsAre("Choose a Cube Name and a Cube File"));
        dialog.Type(txtCubeFile, bench.folder.Path("none.cub").string());
        dialog.Press(CmdOK);
        EXPECT_THAT(bench.TakeMessages(), ElementsAre("Unvalid Name for File Cube"));
        dialog.Type(txtCubeFile, LedgerFile());
        dialog.Press(CmdOK);
        EXPECT_THAT(bench.TakeMessages(), ElementsAre("Choose a summary group."));
        dialog.Press(CmdCancel);
    }),
              " ");
    EXPECT_THAT(bench.sheet.log, IsEmpty());
}

TEST(NameWizard, ReportsUnderTheNamesThatSupportKnows) {
    TestBench bench;
    const auto plain = bench.folder.Write("plain.cub", "no cube");
    bench.ShowFormQelName([&](DialogDouble& dialog) {
        dialog.Type(txtCubeFile, plain.string());
        EXPECT_THAT(bench.TakeMessages(),
                    ElementsAre(HasSubstr("Function : Loadube\r\nModule : frmFuncQelWiz")));
        dialog.Type(txtCubeFile, OddFile());
        dialog.Choose(cboDatabaseList, "NoGroupsFNC");
        EXPECT_THAT(dialog.Items(ComDim), IsEmpty());
        EXPECT_THAT(bench.TakeMessages(), IsEmpty());
    });
    bench.ShowFormQelName([&](DialogDouble& dialog) {
        dialog.Type(txtCubeFile, PlainBooksFile());
        EXPECT_THAT(bench.TakeMessages(), IsEmpty()) << "members are listed when they are asked for";
        EXPECT_EQ(dialog.Rows(cmbmember).RowCount(), 0U);
        EXPECT_THAT(bench.TakeMessages(),
                    ElementsAre(HasSubstr("Function : SetMember\r\nModule : frmFuncQelWiz")));
    });
    bench.folder.Write("suite/QelFunction17.mdb",
                       "this is no database, but a text long enough to be taken for one");
    bench.ShowFormQelName([](DialogDouble&) {});
    EXPECT_THAT(bench.TakeMessages(), ElementsAre(HasSubstr("Function : OpenDb\r\nModule : frmNameWizz")));
}

TEST(NameWizard, IsHebrewAndMirrored) {
    TestBench bench;
    bench.BeHebrew(true);
    bench.ShowFormQelName([](DialogDouble& dialog) {
        EXPECT_TRUE(dialog.IsRightToLeft());
        EXPECT_EQ(dialog.Caption() + "|" + dialog.Text(CmdRemove) + "|" + dialog.Text(CmdOK),
                  "שם QEL|הסרה|אישור");
    });
    bench.sheet.isProtected = true;
    bench.Remember(LedgerFile());
    EXPECT_EQ(bench.ShowFormQelName([](DialogDouble& dialog) { Pick(dialog, "SuperSum2", "41"); }), "");
    EXPECT_THAT(bench.TakeMessages(),
                ElementsAre(HasSubstr("Function : ShowFormQelName\r\nModule : OrmQelFunc")));
}

} // namespace
} // namespace qel::test
