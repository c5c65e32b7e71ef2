// The maker's links: social pages as app links and web pages, the mail-to link and the store's
// pages, read once from the resource "links" (JSON). A missing or damaged resource gives empty
// links (logged), which nothing opens.
#pragma once
#include <string>

namespace endfall {

struct links {
    std::string facebook_app;
    std::string facebook_page;
    std::string instagram_app;
    std::string instagram_page;
    std::string mail;
    std::string store;
    std::string store_review;
};

const links& maker_links();

} // namespace endfall
