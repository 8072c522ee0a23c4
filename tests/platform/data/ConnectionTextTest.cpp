#include "platform/data/ConnectionText.h"

#include "tests/helpers/ErrorOf.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using test::FailureOf;

TEST(ConnectionText, ReadsWhatDecidesTheCube) {
    const struct {
        const char *what, *text, *provider, *dataSource;
        const char* initialCatalog; ///< null when the text names none
    } cases[] = {
        {"the text of every formula",
         "Provider=MSOLAP;Data Source=C:\\Cubes\\Fin.cub;Initial Catalog=Fin;Client Cache Size=25;Auto Synch "
         "Period=10000",
         "MSOLAP", "C:\\Cubes\\Fin.cub", "Fin"},
        {"names in any letter case, blanks around", " PROVIDER = MSOLAP ; data source = a b.cub ;; ",
         "MSOLAP", "a b.cub", nullptr},
        {"quotes, equals signs and Hebrew belong to the value",
         "Data Source=/a/\"x\"='1'.cub;Initial Catalog=ספר 'א'", "", "/a/\"x\"='1'.cub", "ספר 'א'"},
        {"an empty cube name", "Provider=MSOLAP;Data Source=a;Initial Catalog=;X=1", "MSOLAP", "a", ""},
        {"the last of two counts", "Data Source=a;Data Source=b", "", "b", nullptr},
    };
    for (const auto& c : cases) {
        const auto read = ParseConnectionText(c.text);
        EXPECT_EQ(read.provider, c.provider) << c.what;
        EXPECT_EQ(read.dataSource, c.dataSource) << c.what;
        EXPECT_EQ(read.initialCatalog,
                  c.initialCatalog ? std::optional<std::string>(c.initialCatalog) : std::nullopt)
            << c.what;
    }
}

TEST(ConnectionText, TellsWhatCannotBeRead) {
    const struct {
        const char *text, *part;
    } cases[] = {
        {"", "no data source"},
        {"Provider=MSOLAP;Data Source= ;Initial Catalog=x", "no data source"},
        {"Provider=MSOLAP;Data Source=/a;b.cub;Initial Catalog=x", "'b.cub'"},
    };
    for (const auto& c : cases) {
        const auto error = FailureOf([&] { ParseConnectionText(c.text); });
        EXPECT_LT(error.Number(), 0) << c.text;
        EXPECT_NE(error.Description().find(c.part), std::string::npos) << error.Description();
    }
}

TEST(ConnectionText, KeepsPasswordsToItself) {
    const std::pair<const char*, const char*> cases[] = {
        {"Data Source=http://ann:s3cret@olap.example/xmla;X=1",
         "Data Source=http://ann:***@olap.example/xmla;X=1"},
        {"https://ann:s3/cr@t@olap.example:8443/xmla", "https://ann:***@olap.example:8443/xmla"},
        {"two: http://a:b@c/ and \"https://d:e@f/\"", "two: http://a:***@c/ and \"https://d:***@f/\""},
        {"Data Source=http://ann:s3;c=r \"e\nt'@olap.example/xmla;Initial Catalog=a@b",
         "Data Source=http://ann:***@olap.example/xmla;Initial Catalog=a@b"},
        {"http://ann@olap.example/xmla", "http://ann@olap.example/xmla"},
        {"http://olap.example:8080/a@b:c", "http://olap.example:***@b:c"}, // rather too much than too little
        {"C:\\Cubes\\a.cub", "C:\\Cubes\\a.cub"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(WithoutPasswords(text), shown);
    }
    const auto error =
        FailureOf([] { ParseConnectionText("Data Source=http://ann:half;secret@olap.example/xmla;X=1"); });
    EXPECT_NE(error.Number(), 0);
    EXPECT_EQ(error.Description().find("secret"), std::string::npos) << error.Description();
}

} // namespace
} // namespace qel
