// Finding secrets in lines of recognised text: one table of lines, each with the
// kinds and texts that must be found, and look-alikes that must not.
#include "ocr/SensitiveFinder.h"

#include <gtest/gtest.h>

namespace {

using K = TSensitiveKind;

struct TCase {
    const char* FLine;
    std::vector<std::pair<K, const char*>> FExpected;
};

std::vector<std::pair<K, QString>> Found(const QString& line) {
    std::vector<std::pair<K, QString>> found;
    for (const TSensitiveSpan& s : FindSensitiveSpans(line))
        found.emplace_back(s.FKind, line.mid(s.FStart, s.FEnd - s.FStart));
    return found;
}

const TCase kCases[] = {
    // e-mail
    {"Contact: jane.doe+work@mail.example.co.uk today",
     {{K::Email, "jane.doe+work@mail.example.co.uk"}}},
    {"user@localhost is no address", {}},
    // phone numbers
    {"Phone +49 30 12345678", {{K::Phone, "+49 30 12345678"}}},
    {"Call (555) 123-4567 now", {{K::Phone, "(555) 123-4567"}}},
    {"Tel 030 1234 5678", {{K::Phone, "030 1234 5678"}}},
    {"555-867-5309", {{K::Phone, "555-867-5309"}}},
    {"Released 2024-03-15 and 03/15/2024", {}},
    {"Total 1 234 567 items", {}},
    // IPv4 and IPv6
    {"inet 192.168.1.24 up", {{K::IPv4, "192.168.1.24"}}},
    {"Build 10.0.19045.3693, version 3.12.1, v2.14.3", {}},
    {"addr 300.1.1.1", {}},
    {"inet6 fe80::1c2b:3aff:fe4d:5e6f%eth0", {{K::IPv6, "fe80::1c2b:3aff:fe4d:5e6f%eth0"}}},
    {"server 2001:db8:85a3:0:0:8a2e:370:7334 ok", {{K::IPv6, "2001:db8:85a3:0:0:8a2e:370:7334"}}},
    {"loopback ::1", {{K::IPv6, "::1"}}},
    {"read as fe80::lc2b:3aff:fe4d:5e6f and 2001 :db8::7334 or fe80::1lc2b:3aff",
     {{K::IPv6, "fe80::lc2b:3aff:fe4d:5e6f"},
      {K::IPv6, "2001 :db8::7334"},
      {K::IPv6, "fe80::1lc2b:3aff"}}},
    {"Uptime 12:30:45, MAC 00:1A:2B:3C:4D:5E", {}},
    // URLs
    {"ftp://admin:pa55w0rd@ftp.example.org/files",
     {{K::CredentialUrl, "ftp://admin:pa55w0rd@ftp.example.org/files"}}},
    {"GET https://api.example.com/cb?state=1&access_token=abc123XYZ",
     {{K::CredentialUrl, "https://api.example.com/cb?state=1&access_token=abc123XYZ"}}},
    {"Docs at https://example.com/docs/v2?page=3", {}},
    {"https://api.example.com/cb?access token=abc123XYZ",
     {{K::CredentialUrl, "https://api.example.com/cb?access token=abc123XYZ"}}},
    // cards and IBANs
    {"Card 4111 1111 1111 1111 exp 12/27", {{K::CardNumber, "4111 1111 1111 1111"}}},
    {"Amex 3782-822463-10005", {{K::CardNumber, "3782-822463-10005"}}},
    {"Order 4111 1111 1111 1112", {}},
    {"IBAN 3704 0044 then 411111111111 1111 read joined", {{K::CardNumber, "411111111111 1111"}}},
    {"Amount 1,234.50 and 4111.1111", {}},
    {"Miller DE89 3704 0044 0532 0130 01 4111 111111111111 15.03.2024",
     {{K::CardNumber, "4111 111111111111"}}},
    {"IBAN DE89 3704 0044 0532 0130 00 EUR", {{K::Iban, "DE89 3704 0044 0532 0130 00"}}},
    {"GB82WEST12345698765432", {{K::Iban, "GB82WEST12345698765432"}}},
    {"IBAN DE89 3704 0044 0532 0130 01", {}},
    // key-like tokens
    {"export GH=ghp_R2dXk9LmQ7vTz4WbN8pYc3HsJ6aF1eKu",
     {{K::KeyToken, "ghp_R2dXk9LmQ7vTz4WbN8pYc3HsJ6aF1eKu"}}},
    {"sha 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b",
     {{K::KeyToken, "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b"}}},
    {"AKIAIOSFODNN7EXAMPLE", {{K::KeyToken, "AKIAIOSFODNN7EXAMPLE"}}},
    {"dGhpcyBpcyBhIHNlY3JldCB2YWx1ZTE5ODQ=",
     {{K::KeyToken, "dGhpcyBpcyBhIHNlY3JldCB2YWx1ZTE5ODQ="}}},
    {"module_name_version_2_final_build and internationalization", {}},
    // labelled values
    {"Password: hunter2!", {{K::LabelledValue, "hunter2!"}}},
    {"Passwort = Sommer2024", {{K::LabelledValue, "Sommer2024"}}},
    {"PIN: 4921", {{K::LabelledValue, "4921"}}},
    {"secret=xyzzy", {{K::LabelledValue, "xyzzy"}}},
    {"API key: 7d9f", {{K::LabelledValue, "7d9f"}}},
    {"Key features are speed and a key point", {}},
    {"Press any key to continue. Pin the tab.", {}},
};

} // namespace

TEST(SensitiveFinder, FindsEachKindAndSkipsLookAlikes) {
    for (const TCase& c : kCases) {
        std::vector<std::pair<K, QString>> expected;
        for (const auto& [kind, text] : c.FExpected)
            expected.emplace_back(kind, QString::fromUtf8(text));
        EXPECT_EQ(Found(QString::fromUtf8(c.FLine)), expected) << c.FLine;
    }
}

TEST(SensitiveFinder, Checks) {
    EXPECT_TRUE(PassesLuhn("79927398713"));
    EXPECT_FALSE(PassesLuhn("79927398710"));
    EXPECT_FALSE(PassesLuhn("7992x398713"));
    EXPECT_TRUE(PassesIbanCheck("FR14 2004 1010 0505 0001 3M02 606"));
    EXPECT_FALSE(PassesIbanCheck("FR14 2004 1010 0505 0001 3M02 607"));
    EXPECT_FALSE(PassesIbanCheck("DE89"));
    EXPECT_TRUE(IsIPv6("::"));
    EXPECT_FALSE(IsIPv6("1::2::3"));
    EXPECT_FALSE(IsIPv6("1:2:3:4:5:6:7:8:9"));
    EXPECT_FALSE(IsIPv6("12345::1"));
}

TEST(SensitiveFinder, CoversTheWordsOfEachFindingPerLine) {
    // Two lines; the phone number spans three words of the second line.
    std::vector<TOcrWord> words = {
        {"Password:", QRect(10, 10, 60, 12), 90, 0}, {"hunter2", QRect(80, 10, 50, 12), 90, 0},
        {"Tel", QRect(10, 40, 20, 12), 90, 0},       {"+49", QRect(40, 40, 25, 12), 90, 0},
        {"30", QRect(70, 41, 15, 12), 90, 0},        {"12345678", QRect(90, 40, 60, 13), 90, 0},
    };
    const auto findings = FindSensitive(ArrangeWords(words));
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].FKind, K::LabelledValue);
    EXPECT_EQ(findings[0].FRects, std::vector<QRect>{QRect(80, 10, 50, 12)});
    EXPECT_EQ(findings[1].FKind, K::Phone);
    EXPECT_EQ(findings[1].FRects, std::vector<QRect>{QRect(40, 40, 110, 13)});
}
