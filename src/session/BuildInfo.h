#pragma once

// Names and addresses of the maker, kept as build settings.
#ifndef PITHBOOK_WEBSITE
#define PITHBOOK_WEBSITE "https://pithbook.example/"
#endif
#ifndef PITHBOOK_PRODUCTS_URL
#define PITHBOOK_PRODUCTS_URL "https://pithbook.example/products/"
#endif
#ifndef PITHBOOK_SUPPORT_EMAIL
#define PITHBOOK_SUPPORT_EMAIL "support@pithbook.example"
#endif
#ifndef PITHBOOK_SUBTITLE
#define PITHBOOK_SUBTITLE "Collect, file and find the quotations that matter to you"
#endif
#ifndef PITHBOOK_SLOGAN
#define PITHBOOK_SLOGAN "Words worth keeping"
#endif
// The version shown anywhere comes from the project's version in CMake.
#ifndef PITHBOOK_VERSION
#error "PITHBOOK_VERSION is set by the build (the project version)"
#endif
