// The browser bridge library; its exports come with the browser bridge step.
