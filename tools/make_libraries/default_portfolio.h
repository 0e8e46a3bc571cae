// The default portfolio (VELMORIX.POR): a few floaters of our own drawing.
#pragma once
#include <string>

bool write_default_portfolio(const std::string& folder);
