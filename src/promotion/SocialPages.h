#pragma once
// The maker's pages on the social networks: in their apps (app links) and on
// the web, for devices without the app.
namespace promotion {

inline constexpr const char* kFacebookPackage = "com.facebook.katana";
inline constexpr const char* kFacebookAppPage = "fb://page/482916375104";
inline constexpr const char* kFacebookWebPage = "https://www.facebook.com/orvenne.games";
inline constexpr const char* kTwitterAppProfile = "twitter://user?user_id=1187342965";
inline constexpr const char* kTwitterWebPage = "https://twitter.com/orvenne_games";

}  // namespace promotion
