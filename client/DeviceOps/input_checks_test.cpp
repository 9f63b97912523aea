// The location and sharing forms' input checks.
#include "DeviceOps/input_checks.h"

#include <gtest/gtest.h>

TEST(InputChecks, LocationNumbersAndRanges) {
  struct Case {
    const char* lat;
    const char* lng;
    const char* tip;
  } cases[] = {
      {"-33.8568", "151.2153", ""},
      {"90.5", "0", "id_msg_tip_lat_limit"},  // the value counts, not its integer part
      {"90.9", "0", "id_msg_tip_lat_limit"},
      {"90", "-180", ""},
      {"91", "0", "id_msg_tip_lat_limit"},
      {"9e1", "1.8E2", ""},  // an exponent is applied
      {"1e2", "0", "id_msg_tip_lat_limit"},
      {"0", "2e3", "id_msg_tip_lng_limit"},
      {"0", "1e999", "id_msg_tip_lng_not_number"},
      {"", "1", "id_msg_tip_lat_empty"},
      {"1", "", "id_msg_tip_lng_empty"},
      {"x", "12abc", "id_msg_tip_lng_not_number"},  // the longitude is checked first
      {"1.", "1", "id_msg_tip_lat_not_number"},
      {"+1.5", "-0.25", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(deviceops::CheckLocation(c.lat, c.lng), c.tip) << c.lat << " " << c.lng;
}

TEST(InputChecks, SharingLimits) {
  struct Case {
    const char* account;
    const char* days;
    const char* hours;
    int64_t remaining;
    bool agreed;
    const char* tip;
    int64_t sent;
  } cases[] = {
      {"friend", "1", "5", 100, true, "", 29},
      {"  friend ", "", "3", 100, true, "", 3},
      {"   ", "1", "0", 100, true, "id_grant_authuser_empty", 0},
      {"", "1", "0", 100, true, "id_grant_authuser_empty", 0},
      {"friend", "-1", "30", 100, true, "id_grant_authtime_invalid", 0},
      {"friend", "0", "24", 100, true, "id_grant_authtime_invalid", 0},
      {"friend", "0", "-2", 100, true, "id_grant_authtime_invalid", 0},
      {"friend", "99999999999999999", "0", INT64_MAX, true, "id_grant_authtime_invalid", 0},  // no overflow
      {"friend", "0", "11", 10, true, "id_grant_morethan_leftTime", 0},
      {"friend", "", "", 10, true, "id_grant_authtime_zero", 0},
      {"friend", "0", "1", 10, false, "id_grant_read_first_protocol", 0},
  };
  for (const Case& c : cases) {
    deviceops::GrantInput in;
    EXPECT_EQ(deviceops::CheckGrant(c.account, c.days, c.hours, c.remaining, c.agreed, in), c.tip) << c.days;
    EXPECT_EQ(in.hours, c.sent) << c.days;
    if (!*c.tip) {
      EXPECT_EQ(in.account, "friend");
    }
  }
}
