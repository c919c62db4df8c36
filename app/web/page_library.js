// The page's start-up side (main.cpp): its address, its caption, and the one
// line shown instead of the game when the address asks for what it cannot do.
mergeInto(LibraryManager.library, {
  // The query with its "?"; copies it into the buffer when there is room,
  // and returns its length in bytes.
  snoutsum_page_query: function (buffer, size) {
    const query = window.location.search;
    if (buffer) stringToUTF8(query, buffer, size);
    return lengthBytesUTF8(query);
  },

  snoutsum_page_caption: function (caption) {
    const text = UTF8ToString(caption);
    document.title = text;
    Module.page.caption.textContent = text;
  },

  snoutsum_page_error: function (line) {
    Module.page.showError(UTF8ToString(line));
  },
});
