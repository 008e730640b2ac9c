// String and WideString: buffers, conversions, ordering and radix numbers.
#include <gtest/gtest.h>

#include <cstring>

#include "util/String.h"

namespace {

TEST(UtilString, EmptyHoldsOneZeroByte) {
    const String fromDefault;
    // The cast picks the text constructor; a bare nullptr could leave the choice of overload open.
    const String fromNull(static_cast<const char*>(nullptr));
    for (const String* s : {&fromDefault, &fromNull}) {
        EXPECT_EQ(s->Length(), 0);
        EXPECT_TRUE(s->IsEmpty());
        // CStr has to be usable even for an empty string, so callers can pass it on without a null
        // test.
        ASSERT_NE(s->CStr(), nullptr);
        EXPECT_EQ(s->CStr()[0], 0);
        EXPECT_EQ(s->CharAt(0), 0);
    }
    String assigned("abc");
    // Null text clears the previous content rather than leaving "abc" in place.
    assigned = static_cast<const char*>(nullptr);
    EXPECT_TRUE(assigned.IsEmpty());
    EXPECT_EQ(assigned.CStr()[0], 0);
}

TEST(UtilString, AppendAndConcatenate) {
    String s("ab");
    // Empty text, null text and an empty String all leave the content as it was.
    s.Append("");
    s.Append(static_cast<const char*>(nullptr));
    s.Append(String());
    EXPECT_EQ(s, "ab");
    s.Append('c');
    s.Append(String("de"));
    s.Append(s);  // appending itself reads the old contents
    EXPECT_EQ(s, "abcdeabcde");
    EXPECT_EQ(s.Length(), 10);

    EXPECT_EQ(String("x") + 'y', "xy");
    EXPECT_EQ('y' + String("x"), "yx");
    EXPECT_EQ(String("Data\\") + "Sound.dat", "Data\\Sound.dat");
    EXPECT_EQ("Log\\" + String("1.txt"), "Log\\1.txt");
    EXPECT_EQ(String("a") + String("b"), "ab");

    String bytes;
    // A zero in the middle is kept, because AppendBytes goes by the count and not by a terminator.
    // Index 3 is one past the content and reads as the closing zero.
    const char raw[3] = {'a', 0, 'b'};
    bytes.AppendBytes(raw, 3);
    EXPECT_EQ(bytes.Length(), 3);
    EXPECT_EQ(bytes.CharAt(1), 0);
    EXPECT_EQ(bytes.CharAt(3), 0);
    EXPECT_NE(bytes, "a");  // the text operand stops at its terminator
}

TEST(UtilString, CopyMoveAndSelfAssignment) {
    String a("hello");
    String b(a);
    EXPECT_EQ(b, "hello");
    EXPECT_NE(a.CStr(), b.CStr());  // each owns its buffer
    String c(std::move(a));
    EXPECT_EQ(c, "hello");
    EXPECT_TRUE(a.IsEmpty());  // NOLINT(bugprone-use-after-move): stays valid
    EXPECT_EQ(a.CStr()[0], 0);
    // A string that was moved from can be given new content like any other.
    a = "again";
    EXPECT_EQ(a, "again");
    // Going through the reference makes b both source and target, which must not lose the text.
    const String& alias = b;
    b = alias;
    EXPECT_EQ(b, "hello");
    b = std::move(c);
    EXPECT_EQ(b, "hello");
    // The pointer leads into the buffer being replaced, so that buffer must not be released or
    // overwritten before the characters were copied.
    b = b.CStr();  // assigning its own characters
    EXPECT_EQ(b, "hello");
}

TEST(UtilString, UpperCaseAndReverse) {
    String s("a1_z");
    EXPECT_EQ(s.ToUpperCopy(), "A1_Z");
    EXPECT_EQ(s, "a1_z");
    s.ToUpper();
    EXPECT_EQ(s, "A1_Z");

    // The byte 0xE9 is a letter in Latin-1, but the conversion depends on no locale and leaves it
    // alone.
    String accented("\xE9t\xE9");
    accented.ToUpper();
    EXPECT_EQ(accented, "\xE9T\xE9");  // only a..z change

    struct Case {
        const char* in;
        const char* out;
    };
    // Lengths 0 to 3 cover the empty text, a middle character that stays put and the even case
    // without one.
    for (const Case& c : {Case{"", ""}, Case{"a", "a"}, Case{"ab", "ba"}, Case{"abc", "cba"}}) {
        String r(c.in);
        r.Reverse();
        EXPECT_EQ(r, c.out) << c.in;
    }
}

TEST(UtilString, SetIntAndSetUnsigned) {
    struct Case {
        int value;
        int radix;
        const char* text;
    };
    // Radix 2 to 36 gives digits 0-9 and a-z in lower case; 0, 1 and 37 give empty text. The
    // smallest int is listed twice because its magnitude does not fit an int, so plain negation
    // would overflow.
    const Case cases[] = {
        {255, 16, "ff"},
        {-42, 10, "-42"},
        {0, 2, "0"},
        {0, 10, "0"},
        {35, 36, "z"},
        {5, 2, "101"},
        {2147483647, 10, "2147483647"},
        {-2147483647 - 1, 10, "-2147483648"},
        {-2147483647 - 1, 2, "-10000000000000000000000000000000"},
        {12, 1, ""},
        {12, 37, ""},
        {12, 0, ""},
    };
    for (const Case& c : cases) {
        // Starting from "old" shows that a bad radix also clears what was there.
        String s("old");
        s.SetInt(c.value, c.radix);
        EXPECT_EQ(s, c.text) << c.value << " radix " << c.radix;
        EXPECT_EQ(String(c.value, c.radix), c.text);
        // The wide class has to follow the same table, so its result is narrowed and compared with
        // the same text.
        EXPECT_EQ(String(WideString(c.value, c.radix)), c.text);
    }

    String u;
    // All 32 bits count as magnitude here; the same bits taken as an int would be -1.
    u.SetUnsigned(4294967295u, 16);
    EXPECT_EQ(u, "ffffffff");
    EXPECT_EQ(String(4294967295u, 10), "4294967295");
    EXPECT_EQ(String(0u, 8), "0");
    u.SetUnsigned(7u, 40);
    EXPECT_TRUE(u.IsEmpty());
}

TEST(UtilString, ToInt) {
    struct Case {
        const char* text;
        int radix;
        int value;
    };
    // Text that is not a number throughout gives 0, even after a good start as in "12a", so a
    // caller cannot tell bad input from a real zero. Overflow wraps: 4294967297 is 2^32 + 1 and
    // gives 1.
    const Case cases[] = {
        {"123", 10, 123},      {"-7", 10, -7},
        {"ff", 16, 255},       {"FF", 16, 255},
        {"z", 36, 35},         {"12a", 10, 0},
        {"", 10, 0},           {"-", 10, 0},
        {"--5", 10, 0},        {"+5", 10, 0},
        {" 5", 10, 0},         {"19", 9, 0},  // 9 is not a digit of radix 9
        {"10", 0, 0},                         // bad radix
        {"10", 37, 0},                        // bad radix
        {"10", 1, 0},                         // radix 1: every digit is too big
        {"101", 2, 5},         {"2147483648", 10, -2147483647 - 1},  // wraps in 32 bits
        {"4294967297", 10, 1}, {"-2147483648", 10, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text).ToInt(c.radix), c.value)
            << '"' << c.text << "\" radix " << c.radix;
    }
}

TEST(UtilString, EqualityAndOrder) {
    EXPECT_TRUE(String("abc") == "abc");
    EXPECT_TRUE(String("abc") == String("abc"));
    EXPECT_TRUE(String("abc") != "abcd");
    // Null compares as empty text instead of being read.
    EXPECT_TRUE(String("") == static_cast<const char*>(nullptr));
    EXPECT_TRUE(String("STD_LOAD") != String("STD_LOAD "));

    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // The first differing byte decides, so STD_HELP comes before STD_HIGHSCORE by E and I. As
    // signed bytes 0xE9 is -23 and sorts before A at 65, while 0x80 is -128 and sorts before 0xFF
    // at -1. Equal texts are not less either way, as a sort requires.
    const Case cases[] = {
        {"STD_LOAD", "STD_MAINMENU", true},
        {"STD_HELP", "STD_HIGHSCORE", true},
        {"ab", "abc", true},
        {"abc", "ab", false},
        {"abc", "abc", false},
        {"", "a", true},
        {"", "", false},
        {"\xE9", "A", true},  // bytes from 0x80 compare as negative
        {"A", "\xE9", false},
        {"\x80", "\xFF", true},
        {"STD_LOAD", "STD_LOAD ", true},
        {"b", "ab", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.a) < String(c.b), c.less) << '"' << c.a << "\" < \"" << c.b << '"';
    }
}

TEST(UtilString, WideConversions) {
    const String narrow("A\xE9z");
    const WideString wide(narrow);
    ASSERT_EQ(wide.Length(), 3);
    EXPECT_EQ(wide.CharAt(0), 0x41u);
    // 0xE9 is -23 as a signed byte, and -23 in 16 bits is 0xFFE9. Code that looks up a character
    // by its wide value must expect this rather than 0x00E9.
    EXPECT_EQ(wide.CharAt(1), 0xFFE9u);  // widened as a signed byte
    EXPECT_EQ(wide.CharAt(2), 0x7Au);
    EXPECT_EQ(wide.CharAt(3), 0u);
    EXPECT_EQ(String(wide), narrow);  // the low bytes come back

    String back;
    back = WideString(u"\x1234\x0041");
    // Narrowing keeps only the low byte, so 0x1234 becomes 0x34. The expected text is split
    // because A is a hex digit and would be taken into the escape before it.
    EXPECT_EQ(back,
              "\x34"
              "A");

    WideString w(u"ab");
    w.Append(u'c');
    w.Append(u"de");
    w.Append(static_cast<const char16_t*>(nullptr));
    w.AppendNarrow('\xFF');
    // Five letters and the 0xFF make six characters, and appending the string to itself makes
    // twelve. Index 5 is the widened 0xFF.
    w.Append(w);
    EXPECT_EQ(w.Length(), 12);
    EXPECT_EQ(w.CharAt(5), 0xFFFFu);
    EXPECT_EQ(String(w),
              "abcde\xFF"
              "abcde\xFF");

    // One chain mixes a narrow character, wide text and a WideString, so each form has to append
    // to the result of the one before.
    WideString sum = WideString("x") + 'y' + u"z" + WideString(u"!");
    EXPECT_EQ(String(sum), "xyz!");
    sum.Reverse();
    EXPECT_EQ(String(sum), "!zyx");
    sum.Clear();
    EXPECT_EQ(sum.Length(), 0);
    // Clear leaves a readable terminator behind, not a null buffer.
    EXPECT_EQ(sum.CStr()[0], 0);

    WideString n;
    n.SetInt(-255, 16);
    EXPECT_EQ(String(n), "-ff");
    WideString moved(std::move(n));
    EXPECT_EQ(String(moved), "-ff");
    // The source of a move is empty afterwards, as with String.
    EXPECT_EQ(n.Length(), 0);  // NOLINT(bugprone-use-after-move): stays valid
}

}  // namespace
