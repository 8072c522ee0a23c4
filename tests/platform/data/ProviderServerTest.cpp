#include "platform/data/ProviderServer.h"

#include "tests/helpers/ErrorOf.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using test::FailureOf;

std::optional<std::string> ServerOf(const std::string& cubeFile, const std::string& cubeName = "Fin") {
    return ServerOfProvider("Provider=MSOLAP;Data Source=" + cubeFile + ";Initial Catalog=" + cubeName +
                            ";Client Cache Size=25;Auto Synch Period=10000");
}

TEST(ProviderServer, IsWhatTheProviderWouldConnectTo) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://Olap.Example:8080/xmla?a=b", "http://olap.example:8080"},
        {"  HTTPS://olap.example:443/x.cub ", "https://olap.example"},
        {"http://olap.example:80#@other.example", "http://olap.example"},
        {"http://[::1]:8080/xmla", "http://(::1):8080"},
        {"asazure://west.example/finance", "asazure://west.example"},
        {"Reports", "msolap://reports"},
        {"olap.example:2383", "msolap://olap.example:2383"},
        {"a:2383", "msolap://a:2383"},
        {"reports\\finance", "msolap://reports\\finance"},
    };
    for (const auto& [cubeFile, server] : cases) {
        EXPECT_EQ(ServerOf(cubeFile), server) << cubeFile;
    }
    for (const char* file : {"Fin.CUB", "C:\\Cubes\\Fin.cub", "C:Fin", "\\\\files\\cubes\\Fin", "/cubes/Fin",
                             "cubes/\u05D3.cub", ""}) {
        EXPECT_EQ(ServerOf(file), std::nullopt) << file;
    }
}

TEST(ProviderServer, ATextThatTheProviderMayReadOtherwiseIsRefused) {
    const struct {
        std::string cubeFile, cubeName, fault;
    } cases[] = {
        {"a.cub;Location=http://olap.example", "Fin", "';'"},
        {"a.cub", "Fin;Data Source=http://olap.example", "';'"},
        {"a.cub;x", "Fin", "';'"},
        {"\"http://olap.example\"", "Fin", "quotation mark"},
        {"'http://olap.example?", "x'", "quotation mark"},
        {"=x=http://olap.example", "Fin", "'='"},
        {"http:\\\\olap.example\\xmla", "Fin", "http://host/path"},
        {"http:olap.example", "Fin", "http://host/path"},
        {"http://known.example\\@olap.example/", "Fin", "cannot be read"},
        {"http://known.example@olap.example/", "Fin", "cannot be read"},
        {"http://olap.example:x/", "Fin", "cannot be read"},
        {"http://olap%2Eexample/", "Fin", "cannot be read"},
        {"http:///xmla", "Fin", "cannot be read"},
        {"http://[/xmla", "Fin", "cannot be read"},
        {"a.cub\n", "Fin", "control character"},
        {"http://" + std::string(300, 'a'), "Fin", "too long"},
        {std::string(300, 'a'), "Fin", "too long"},
        {"\u00A0http://olap.example/x.cub", "Fin", "http://host/path"},
        {"reports:2383.cub", "Fin", "http://host/path"},
        {"[::1]:2383", "Fin", "http://host/path"},
        {"\u05D3", "Fin", "neither the path"},
        {"a]\\b", "Fin", "neither the path"},
    };
    for (const auto& c : cases) {
        const auto error = FailureOf([&] { ServerOf(c.cubeFile, c.cubeName); });
        EXPECT_NE(error.Description().find(c.fault), std::string::npos)
            << c.cubeFile << ": " << error.Description();
    }
}

} // namespace
} // namespace qel
