// Files opened on the page (a demo, a level set) reach the program through
// a page load of their own, which gives the program its arguments: until
// then their bytes wait in this tab's sessionStorage as base64 text.
var OpenedFiles = {
  // Reads 'file' and calls then(text) with its bytes as base64 text.
  read: function (file, then) {
    var reader = new FileReader();
    reader.onload = function () {
      var bytes = new Uint8Array(reader.result), text = '';
      for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
      then(btoa(text));
    };
    reader.readAsArrayBuffer(file);
  },
  // The bytes that such text holds.
  bytes: function (text) {
    var binary = atob(text), bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
};
