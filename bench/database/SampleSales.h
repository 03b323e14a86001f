#pragma once

class SalesDatabase;

// Fills a database with n made-up but realistic sales: ten years (2015 to 2024) in the order
// they were entered (dates rise with the numbers, one sale in twenty entered late), 50
// products in 8 types, 5 000 customers, four web-shop sales in five. The same n always
// gives the same sales. Products and types are added when the tables are empty.
// Returns false when a write fails.
bool buildSampleDatabase(SalesDatabase &db, int n);
