#pragma once
// Where the promoted-apps feed and its icons live unless the command line
// (--feed-url, --icon-base-url) says otherwise. The only place that names them.
namespace promotion {

inline constexpr const char* kDefaultFeedUrl = "https://www.orvenne.com/Carousel/ranking.json";
inline constexpr const char* kDefaultIconBaseUrl = "https://www.orvenne.com/Carousel/icons/";

}  // namespace promotion
