/*
 * A plain value holder: getter and setter share one name and are told apart by the argument.
 * Setters take their string by value and move it in, so a temporary is handed over without copying
 * its text. Nothing is validated here, so whoever fills a Link has to check the texts before they
 * go into an address.
 */
#pragma once
// One app of the promoted-apps feed. Every field is text except `rank`; a new
// Link has empty texts and rank 0. `bundelIdA` is read from the feed key
// "bundleIdA": the two spellings differ on purpose.
#include <cstdint>
#include <string>

namespace promotion {

class Link {
public:
    // The getters for text return references into this object: they end with the Link, and a later
    // setter call changes what they show. Copy the string to keep it longer.
    const std::string& Name() const { return name; }
    void Name(std::string v) { name = std::move(v); }
    int32_t Rank() const { return rank; }
    // Takes the full 32-bit range, zero and negative values included; code that uses ranks as
    // weights has to allow for that.
    void Rank(int32_t v) { rank = v; }
    const std::string& Description() const { return description; }
    void Description(std::string v) { description = std::move(v); }
    const std::string& BundelIdA() const { return bundelIdA; }
    void BundelIdA(std::string v) { bundelIdA = std::move(v); }
    const std::string& BundleIdI() const { return bundleIdI; }
    void BundleIdI(std::string v) { bundleIdI = std::move(v); }
    const std::string& ProductId() const { return productId; }
    void ProductId(std::string v) { productId = std::move(v); }
    const std::string& IconiOS() const { return iconiOS; }
    void IconiOS(std::string v) { iconiOS = std::move(v); }
    const std::string& IconAndroid() const { return iconAndroid; }
    void IconAndroid(std::string v) { iconAndroid = std::move(v); }
    const std::string& DownloadiOS() const { return downloadiOS; }
    void DownloadiOS(std::string v) { downloadiOS = std::move(v); }
    const std::string& DownloadAndroid() const { return downloadAndroid; }
    void DownloadAndroid(std::string v) { downloadAndroid = std::move(v); }
    const std::string& DownloadMac() const { return downloadMac; }
    void DownloadMac(std::string v) { downloadMac = std::move(v); }
    const std::string& DownloadWindows() const { return downloadWindows; }
    void DownloadWindows(std::string v) { downloadWindows = std::move(v); }
    const std::string& DownloadSteam() const { return downloadSteam; }
    void DownloadSteam(std::string v) { downloadSteam = std::move(v); }
    const std::string& DownloadGamesroom() const { return downloadGamesroom; }
    void DownloadGamesroom(std::string v) { downloadGamesroom = std::move(v); }
    const std::string& DownloadPlayOnline() const { return downloadPlayOnline; }
    void DownloadPlayOnline(std::string v) { downloadPlayOnline = std::move(v); }
    // Kept as text, unlike the rank, so a caller that wants a number must convert it and handle
    // text that isn't one.
    const std::string& Points() const { return points; }
    void Points(std::string v) { points = std::move(v); }

private:
    std::string name;
    // The initializer is needed: without it a default-constructed Link would hold an indeterminate
    // rank, while the strings start empty by themselves.
    int32_t rank = 0;
    std::string description;
    std::string bundelIdA;
    std::string bundleIdI;
    std::string productId;
    std::string iconiOS;
    std::string iconAndroid;
    std::string downloadiOS;
    std::string downloadAndroid;  // no feed key: stays empty
    std::string downloadMac;
    std::string downloadWindows;
    std::string downloadSteam;
    std::string downloadGamesroom;
    std::string downloadPlayOnline;
    std::string points;
};

}  // namespace promotion
