/*
 * Checks the formatting of a number, given as text, by an operation chosen by name. One table
 * lists inputs that must be accepted with their exact texts, another lists inputs that must be
 * refused with part of the reason. The remaining tests cover the shape of the error text and the
 * answer to an unknown name.
 */
#include "ui/format/FormatByName.h"

#include <gtest/gtest.h>

#include <string>

namespace cantoss {
namespace {

struct Accepted {
  const char* operation;
  const char* value;
  const char* text;
};

// The values probe the parse as much as the format: FormatNumber reads from the int64 minimum to
// the uint64 maximum, leading zeros are dropped, and a float may lack its leading digit. An empty
// text can be a success, as zero gives under FormatNumberOverTenMillion, so ok is checked apart
// from the text.
TEST(FormatByName, FormatsEveryOperationByItsName) {
  const Accepted cases[] = {
      {"FormatNumber", "1234", "1.23K"},
      {"FormatNumber", "-9223372036854775808", "-9223372036854775808"},
      {"FormatNumber", "18446744073709551615", "18446744073.7B"},  // the unsigned overload
      {"FormatNumberFloat", "1234.5", "1234.50"},
      {"FormatNumberFloat", "2.5e9", "2.5B"},
      {"FormatNumberFloat", "-0", "0.00"},
      {"FormatNumberFloat", ".5", "0.50"},
      {"FormatNumberOver10K", "15678", "16K"},
      {"FormatNumberOver10K", "007", "7"},
      {"FormatNumberNoDecimals", "9999", "10K"},
      {"FormatNumberOverTenMillion", "0", ""},
      {"FormatNumberOverTenMillion", "1234567", "1,234,567"},
  };
  for (const Accepted& c : cases) {
    const FormatByNameResult result = FormatByName(c.operation, c.value);
    EXPECT_TRUE(result.ok) << c.operation << " " << c.value << ": " << result.error;
    EXPECT_EQ(result.text, c.text) << c.operation << " " << c.value;
  }
}

struct Rejected {
  const char* operation;
  // A std::string because one value has a NUL inside; a const char* would end there and leave
  // "12", a valid number.
  std::string value;
  const char* reason;  // part of the error text
};

// The whole text must be a number, so a space, a plus sign or a group comma is refused. The range
// belongs to the operation: 9223372036854775808 is one past int64 and too big for
// FormatNumberOver10K, while FormatNumber goes on to 18446744073709551615. The literal "12\0" "3"
// is split because "\03" would be read as one octal escape.
TEST(FormatByName, RejectsValuesThatAreNotANumberOfTheOperation) {
  const Rejected cases[] = {
      {"FormatNumberOver10K", "", "the value is empty"},
      {"FormatNumberOver10K", "12.5", "'12.5' is not a whole number"},
      {"FormatNumberOver10K", "1,234", "is not a whole number"},
      {"FormatNumberOver10K", " 5", "is not a whole number"},
      {"FormatNumberOver10K", "5 ", "is not a whole number"},
      {"FormatNumberOver10K", "+5", "is not a whole number"},
      {"FormatNumberOver10K", "0x10", "is not a whole number"},
      {"FormatNumberOver10K", "1e3", "is not a whole number"},
      {"FormatNumberOver10K", "-", "is not a whole number"},
      {"FormatNumberOver10K", "9223372036854775808", "is out of range"},
      {"FormatNumberOverTenMillion", "-9223372036854775809", "is out of range"},
      {"FormatNumber", "18446744073709551616", "is out of range"},
      {"FormatNumber", "-99999999999999999999", "is out of range"},
      {"FormatNumber", std::string("12\0" "3", 4), "is not a whole number"},
      {"FormatNumberFloat", "abc", "is not a decimal number"},
      {"FormatNumberFloat", "1.5f", "is not a decimal number"},
      {"FormatNumberFloat", "1,5", "is not a decimal number"},
      {"FormatNumberFloat", "nan", "is not a finite number"},
      {"FormatNumberFloat", "-inf", "is not a finite number"},
      {"FormatNumberFloat", "1e39", "cannot be held by a float"},
  };
  for (const Rejected& c : cases) {
    const FormatByNameResult result = FormatByName(c.operation, c.value);
    EXPECT_FALSE(result.ok) << c.operation << " '" << c.value << "' gave " << result.text;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    // Every message says what the operation would have taken.
    EXPECT_NE(result.error.find(std::string(c.operation) + " takes "), std::string::npos) << result.error;
  }
}

TEST(FormatByName, ErrorsStayOneShortLine) {
  // Quoted as it stands, this value would break the three checks below: it has a newline, an
  // escape byte and 5000 digits.
  const FormatByNameResult result = FormatByName("FormatNumber", "1\n2\x1b" + std::string(5000, '9'));
  ASSERT_FALSE(result.ok);
  EXPECT_EQ(result.error.find('\n'), std::string::npos);
  EXPECT_EQ(result.error.find('\x1b'), std::string::npos);
  EXPECT_LT(result.error.size(), 200u);
}

TEST(FormatByName, NamesTheOperationsWhenTheNameIsUnknown) {
  // The name begins with the valid FormatNumber, so a match by prefix would wrongly accept it.
  const FormatByNameResult result = FormatByName("FormatNumberInt", "5");
  ASSERT_FALSE(result.ok);
  EXPECT_FALSE(IsFormatOperation("FormatNumberInt"));
  EXPECT_NE(result.error.find("unknown operation 'FormatNumberInt'"), std::string::npos);
  // Takes the names from the code under test, so an added operation is checked here without an
  // edit.
  for (std::string_view name : FormatOperationNames()) {
    EXPECT_TRUE(IsFormatOperation(name));
    EXPECT_NE(result.error.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace cantoss
