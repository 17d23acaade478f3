// The business layer library.
